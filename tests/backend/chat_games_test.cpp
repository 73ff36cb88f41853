// Two real games, each a gladeward-drive process played by touch, on real gladeward-server processes: one
// server on SQLite, and two servers that share one PostgreSQL, each game on its own.

#include <fcntl.h>
#include <poll.h>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "backend/harness.h"
#include "backend/secrets.h"
#include "services/backend/http_transport.h"

namespace backend::test {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    return (std::ostringstream() << std::ifstream(path).rdbuf()).str();
}

// A program of this build, started with its standard error in a file, and its input and output as pipes.
class Process {
public:
    Process(const std::string& program, std::vector<std::string> arguments, fs::path log)
        : log_(std::move(log)) {
        arguments.insert(arguments.begin(),
                         (fs::canonical("/proc/self/exe").parent_path() / program).string());
        if (!fs::exists(arguments.front())) {
            throw std::runtime_error(program + " is not built");
        }
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        int input[2];
        int output[2];
        // Closed on exec, so that another program started later holds none of them open.
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipes");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const int failure = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        in_ = input[1];
        out_ = output[0];
        if (failure != 0) {
            throw std::runtime_error("cannot start " + program);
        }
    }
    Process(const Process&) = delete;
    ~Process() {
        close(in_);
        close(out_);
        if (pid_ != 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    std::string Log() const { return ReadFile(log_); }

    // A program that has ended takes no more: that is a failure, and no signal.
    void Write(const std::string& text) {
        const std::string line = text + '\n';
        [[maybe_unused]] static const auto kQuiet = std::signal(SIGPIPE, SIG_IGN);
        if (write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            throw std::runtime_error("the program ended: " + Log());
        }
    }

    // The next line of output that matches, or a failure after a minute.
    std::string ReadUntil(const std::regex& pattern) {
        for (std::string line;;) {
            if (std::regex_search(line = NextLine(), pattern)) {
                return line;
            }
        }
    }

    std::string NextLine() {
        for (const auto deadline = steady_clock::now() + 60s; steady_clock::now() < deadline;) {
            if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            pollfd ready{out_, POLLIN, 0};
            if (poll(&ready, 1, 100) > 0) {
                char chunk[4096];
                const ssize_t count = read(out_, chunk, sizeof chunk);
                if (count <= 0) {
                    throw std::runtime_error("the program ended: " + Log());
                }
                buffer_.append(chunk, static_cast<std::size_t>(count));
            }
        }
        throw std::runtime_error("no such output: " + Log());
    }

    // Waits for the end after its input has ended. Returns its exit status.
    int Finish() {
        close(std::exchange(in_, -1));
        int status = 0;
        waitpid(std::exchange(pid_, 0), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    fs::path log_;
    pid_t pid_ = 0;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// A game played through the driver's commands, one batch at a time.
class Game {
public:
    // Each game rolls its own dice, and so its own nickname.
    Game(const std::string& url, const fs::path& folder, const std::string& name, int seed)
        : process_("gladeward-drive",
                   {"--server", url, "--profile", (folder / name).string(), "--seed", std::to_string(seed)},
                   folder / (name + ".log")) {
        Run("sign-in; scene 00.Lobby; wait 2");
        nickname = Text("tNickName");
    }

    void Run(const std::string& commands) { process_.Write(commands); }

    // What a label shows, once the commands before have run.
    std::string Text(const std::string& label) {
        process_.Write("tree " + label);
        const std::regex pattern("^" + label + R"re( \[[^\]]*\] "(.*)"$)re");
        const std::string line = process_.ReadUntil(pattern);
        std::smatch match;
        std::regex_search(line, match, pattern);
        return match[1];
    }
    // Runs the game until the label shows the text, for up to ten seconds of the real clock: lines pushed
    // to it come on that clock, however fast the game's runs.
    std::string AwaitText(const std::string& label, const std::string& text) {
        std::string shown;
        for (const auto deadline = steady_clock::now() + 10s; steady_clock::now() < deadline;) {
            if ((shown = Text(label)) == text) {
                break;
            }
            Run("wait 0.1");
            std::this_thread::sleep_for(20ms);
        }
        return shown;
    }
    int AwaitRows(const std::string& text, int rows) {
        int showing = 0;
        for (const auto deadline = steady_clock::now() + 10s; steady_clock::now() < deadline;) {
            if ((showing = RowsShowing(text)) >= rows) {
                break;
            }
            Run("wait 0.1");
            std::this_thread::sleep_for(20ms);
        }
        return showing;
    }

    // How many rows of the chat window show this text.
    int RowsShowing(const std::string& text) {
        process_.Write("tree _scrollRect; tree tNickName");
        const std::regex row(R"re(^\s*tContent \[[^\]]*\] "(.*)"$)re");
        int rows = 0;
        for (std::string line; !(line = process_.NextLine()).starts_with("tNickName [");) {
            std::smatch match;
            rows += std::regex_search(line, match, row) && match[1] == text ? 1 : 0;
        }
        return rows;
    }

    int Finish() { return process_.Finish(); }
    std::string Log() const { return process_.Log(); }

    std::string nickname;

private:
    Process process_;
};

struct Setup {
    const char* name;
    bool postgres;
};

class ChatGames : public testing::TestWithParam<Setup> {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("gladeward chat games " + RandomHex(8));
        fs::create_directory(folder_);
        std::string database = (folder_ / "server.sqlite").string();
        int servers = 1;
        if (GetParam().postgres) {
            const char* cluster = std::getenv("GLADEWARD_TEST_POSTGRES");
            ASSERT_NE(cluster, nullptr) << "run this through ./dev test or tools/with_postgres";
            const std::string schema = "chat_" + RandomHex(8);
            soci::session(*soci::factory_postgresql(), cluster) << "CREATE SCHEMA " << schema;
            database = std::string(cluster) + "&options=-csearch_path%3D" + schema;
            servers = 2;
        }
        database_ = database;
        for (int server = 0; server < servers; ++server) {
            // The games' clocks run faster than the servers': their lines would seem to come too soon.
            urls_.push_back(StartServer({"--chat-leeway-ms", "60000"}));
        }
    }

    // Another server on the same database, with these settings. Answers its address.
    std::string StartServer(std::vector<std::string> settings) {
        servers_.emplace_back();
        return StartServerAt(servers_.size() - 1, std::move(settings), 0);
    }
    std::string StartServerAt(std::size_t which, std::vector<std::string> settings, int port) {
        const fs::path log = folder_ / fmt::format("server-{}-{}.log", which, RandomHex(4));
        settings.insert(settings.begin(),
                        {"--listen", fmt::format("127.0.0.1:{}", port), "--database", database_});
        servers_[which] = std::make_unique<Process>("gladeward-server", std::move(settings), log);
        return fmt::format("http://127.0.0.1:{}", AwaitPort(log));
    }
    // Stops a server of the games, and starts it again where it was.
    void RestartServer(std::size_t which) {
        const int port = std::stoi(urls_[which].substr(urls_[which].rfind(':') + 1));
        servers_[which].reset();
        std::this_thread::sleep_for(200ms);
        StartServerAt(which, {"--chat-leeway-ms", "60000"}, port);
    }
    void TearDown() override {
        servers_.clear();
        fs::remove_all(folder_);
    }

    static int AwaitPort(const fs::path& log) {
        for (const auto deadline = steady_clock::now() + 60s; steady_clock::now() < deadline;) {
            if (const std::string text = ReadFile(log); text.find("listening") != std::string::npos) {
                return std::stoi(text.substr(text.rfind(':') + 1));
            }
            std::this_thread::sleep_for(5ms);
        }
        throw std::runtime_error("the server did not start: " + ReadFile(log));
    }

    // Each game on a server of its own, where there are two.
    std::unique_ptr<Game> NewGame(const std::string& name) {
        const int game = games_++;
        return std::make_unique<Game>(urls_[game % urls_.size()], folder_, name, game + 1);
    }

    fs::path folder_;
    std::string database_;
    std::vector<std::unique_ptr<Process>> servers_;
    std::vector<std::string> urls_;
    int games_ = 0;
};

INSTANTIATE_TEST_SUITE_P(, ChatGames,
                         testing::Values(Setup{"OneServer", false}, Setup{"TwoServersOnePostgres", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ChatGames, ALineTypedInOneGameReachesTheOtherAndMutingHidesItsAuthor) {
    const auto ann = NewGame("ann");
    const auto bob = NewGame("bob");
    EXPECT_EQ(bob->Text("tChat"), "Connected to the chat.");

    const std::string line = "Hi <b>Bob</b>";
    ann->Run("tap oImage; wait 1; tap _inputField; type " + line + "; tap send; wait 2");
    const std::string shown = ann->nickname + " : " + line;
    EXPECT_EQ(ann->Text("tChat"), shown);
    // The window's rows are listed without markup.
    EXPECT_EQ(ann->RowsShowing("Hi Bob"), 1) << "the sender sees it once";

    // Pushed to the other game, which reads nothing.
    EXPECT_EQ(bob->AwaitText("tChat", shown), shown);
    bob->Run("tap oImage; wait 1");
    EXPECT_EQ(bob->RowsShowing("Hi Bob"), 1);

    // Bob mutes Ann; her next line reaches his game, and is dropped there. A line of Cid's after it shows
    // that it would have come by then.
    const auto cid = NewGame("cid");
    bob->Run("tap mute; wait 1");
    ann->Run("wait 6; tap _inputField; type more; tap send; wait 2");
    EXPECT_EQ(ann->Text("tChat"), ann->nickname + " : more");
    cid->Run("tap oImage; wait 1; tap _inputField; type later; tap send; wait 2");
    EXPECT_EQ(bob->AwaitText("tChat", cid->nickname + " : later"), cid->nickname + " : later");
    EXPECT_EQ(bob->RowsShowing("more"), 0);
    EXPECT_EQ(cid->Finish(), 0) << cid->Log();

    EXPECT_EQ(ann->Finish(), 0) << ann->Log();
    EXPECT_EQ(bob->Finish(), 0) << bob->Log();
}

TEST_P(ChatGames, ALinkDroppedAndResumedLosesNoLineAndShowsNoneTwice) {
    const auto ann = NewGame("ann");
    const auto bob = NewGame("bob");
    ann->Run("tap oImage; wait 1; tap _inputField; type one; tap send; wait 1");
    bob->Run("tap oImage; wait 1");
    ASSERT_EQ(bob->AwaitRows("one", 1), 1);

    // Bob's server stops. With two, Ann's goes on, and what she says meanwhile waits in the database.
    const std::size_t bobs = urls_.size() - 1;
    servers_[bobs].reset();
    if (urls_.size() > 1) {
        ann->Run("wait 6; tap _inputField; type two; tap send; wait 1");
        EXPECT_EQ(ann->AwaitRows("two", 1), 1);
    }
    bob->Run("wait 3");
    RestartServer(bobs);
    ann->Run("wait 6; tap _inputField; type three; tap send; wait 1");
    EXPECT_EQ(bob->AwaitRows("three", 1), 1);
    if (urls_.size() > 1) {
        EXPECT_EQ(bob->RowsShowing("two"), 1);
    }
    EXPECT_EQ(bob->RowsShowing("one"), 1) << "nothing twice";
    EXPECT_EQ(ann->RowsShowing("one"), 1);
    EXPECT_EQ(ann->Finish(), 0) << ann->Log();
    EXPECT_EQ(bob->Finish(), 0) << bob->Log();
}

TEST_P(ChatGames, AFloodIsCutToTheServersLimitsWhileAnHonestGameIsHeard) {
    const auto ann = NewGame("ann");
    const auto bob = NewGame("bob");
    // A client of its own that heeds no rule of the game, on a server with the default limits.
    Player flooder(std::make_unique<services::HttpTransport>(StartServer({}), services::Pace::NextFrame));
    flooder.secret = NewSecret();
    ASSERT_THAT(flooder.SignIn(), IsOk());

    std::map<std::string, int> answers;
    const auto began = steady_clock::now();
    const auto flood = [&](int lines, const std::function<std::string(int)>& message) {
        for (int line = 0; line < lines; ++line) {
            ++answers[flooder.Call(&BackendClient::SendChat, "CH04", message(line)).errorCode];
        }
    };
    // Typed lines as fast as they go: the game's own rule lets one through, now and then.
    flood(300, [](int line) {
        return nlohmann::json{{"t", 0}, {"n", "x"}, {"c", fmt::format("buy {} gems", line)}}.dump();
    });
    EXPECT_GT(answers["40001"], 290);
    // Then announcements, which that rule leaves be: the rate stops them.
    ann->Run("tap oImage; wait 1; tap _inputField; type still here; tap send; wait 2");
    flood(300, [](int line) { return nlohmann::json{{"t", 3}, {"n", "x"}, {"l", 20}}.dump(); });
    // A minute's lines, and what the allowance gave back while the flood lasted.
    const int rate = chat::Limits{}.linesPerMinute;
    const double seconds = std::chrono::duration<double>(steady_clock::now() - began).count();
    EXPECT_GE(answers[""], rate);
    EXPECT_LE(answers[""], rate + 1 + static_cast<int>(seconds * rate / 60));
    EXPECT_GT(answers["40002"], 250);
    EXPECT_EQ(answers.size(), 3U) << "nothing but the two refusals";

    EXPECT_EQ(ann->RowsShowing("still here"), 1);
    bob->Run("wait 2; tap oImage; wait 1");
    EXPECT_EQ(bob->RowsShowing("still here"), 1);
    EXPECT_EQ(ann->Finish(), 0) << ann->Log();
    EXPECT_EQ(bob->Finish(), 0) << bob->Log();
}

}  // namespace
}  // namespace backend::test
