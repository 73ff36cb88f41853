/*
 * Puts a real server process under stress, and in one round the game too, and reports the first
 * thing that went wrong. A round makes a scratch folder, picks a free port, starts the server on a
 * fresh SQLite file and talks to it over raw sockets or through a spawned game. Failures travel as
 * optional text: nothing means that the round passed, and exceptions from the setup are turned
 * into the same text at the public entry points. The folder is declared before the processes that
 * use it, so unwinding kills the processes first and deletes their files afterwards. All random
 * choices that shape a round come from its seed, while secrets, ids and filler come from the
 * backend's own random helpers.
 */
#include "soak/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include <atomic>
#include <future>

#include "backend/boards.h"
#include "backend/secrets.h"
#include "backend/sql/database.h"
#include "driver/spawn.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"

namespace soak {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
using engine::Random;

// A file that cannot be opened reads as empty text, because inserting from a closed buffer adds
// nothing and throws nothing. Callers can therefore poll a log without checking first that it
// exists.
std::string ReadFile(const fs::path& path) {
    return (std::ostringstream() << std::ifstream(path, std::ios::binary).rdbuf()).str();
}

// Keeps the end of the text, where a log tells how its program died. The cut counts bytes, so it
// may fall inside a line or a letter of several bytes.
std::string Tail(const std::string& text, std::size_t bytes = 3000) {
    return text.size() > bytes ? text.substr(text.size() - bytes) : text;
}

// What a sanitizer or an unexpected fault left in a log.
std::optional<std::string> TroubleIn(const std::string& log) {
    // The signs are tried in this order, so an "ERROR: " late in the log is reported before a "
    // failed: " that stands earlier.
    for (const char* sign : {"ERROR: ", "runtime error:", " failed: "}) {
        if (const std::size_t at = log.find(sign); at != std::string::npos) {
            // The report starts at the beginning of the line that holds the sign. In "ok\nx ERROR:
            // y" the sign is at 5 and the newline before it at 2, so the text is taken from 3.
            // With no newline before the sign it starts at 0.
            const std::size_t from = log.rfind('\n', at);
            return log.substr(from == std::string::npos ? 0 : from + 1, 3000);
        }
    }
    // Nothing found is the good outcome, here and in the other functions that return an optional
    // text.
    return std::nullopt;
}

// A scratch directory that lives as long as the object. The process id in its path keeps soaks
// that run at the same time apart; within one process, two live folders need different names.
class Folder {
public:
    explicit Folder(std::string_view name)
        : path_(fs::temp_directory_path() / fmt::format("gladeward-soak-{}-{}", name, getpid())) {
        // Process ids are used again, so a soak that was killed may have left a folder of the same
        // name. An old database in it would spoil the round.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // A copy would own the same path, and the first of the two to go would delete the files under
    // the other.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() { fs::remove_all(path_); }

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A port that nothing listens on just now. The server is told it, so that it comes back where the game
// looks for it after a kill.
int FreePort() {
    // Binding to port 0 makes the system choose a free port, and getsockname then tells which one
    // it was. The socket is closed again before the port is returned, so that the server can bind
    // to it.
    const int file = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{AF_INET, 0, {inet_addr("127.0.0.1")}, {}};
    socklen_t size = sizeof address;
    const bool found = bind(file, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(file, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    // Closed before the check, so that the descriptor is released on the failing path too.
    close(file);
    if (!found) {
        throw std::runtime_error("no free port for the server");
    }
    // The address holds the port in network byte order, while the callers format it as a plain
    // number.
    return ntohs(address.sin_port);
}

// A program of ours, with its output in a file.
class Process {
public:
    // Owns one child process from its start until its end has been collected. pid_ is the state
    // that counts: above 0 while the child has not been waited for, and 0 afterwards, when status_
    // holds how it ended.
    Process(const fs::path& program, std::vector<std::string> arguments, fs::path log)
        : log_(std::move(log)) {
        // By convention the first argument of a program is its own path.
        arguments.insert(arguments.begin(), program.string());
        const int failure = driver::SpawnLogged(arguments, log_, true, pid_);
        if (failure != 0) {
            throw std::runtime_error(fmt::format("cannot start {}: {}", program.string(),
                                                 std::system_category().message(failure)));
        }
    }
    // Two owners would both signal and wait for one child, and the second could hit an unrelated
    // process that was given the same id.
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    // A round may return or throw at any point, so a child that still runs is killed and collected
    // here. Otherwise a server would keep its port and its files after the round.
    ~Process() {
        if (Running()) {
            Kill();
        }
    }

    // Asks without blocking, and collects the child if it has ended. Clearing pid_ then matters,
    // since the system may give the id to another process. A paused child still counts as running,
    // because waitpid reports stops only when asked to.
    bool Running() {
        if (pid_ != 0 && waitpid(pid_, &status_, WNOHANG) == pid_) {
            pid_ = 0;
        }
        return pid_ != 0;
    }

    // SIGKILL also ends a process that is held still by Pause, so no Resume is needed before it.
    void Kill() { Stop(SIGKILL); }

    // Holds it still, and lets it go on.
    void Pause() { kill(pid_, SIGSTOP); }
    // Both signals need a child that has not been collected: an id of 0 would address the soak's
    // own process group. The callers check Running, through PlayFor, just before they pause.
    void Resume() { kill(pid_, SIGCONT); }

    // Sends the signal and waits for the end. Returns the wait status.
    int Stop(int signal) {
        // Stopping a child that has already ended sends nothing and gives back the status
        // collected earlier, so a second Stop does no harm.
        if (Running()) {
            kill(pid_, signal);
            // Blocks until the child is gone, without a time limit. The id is cleared in the same
            // step, so nothing can signal it afterwards.
            waitpid(std::exchange(pid_, 0), &status_, 0);
        }
        return status_;
    }

    // Waits for the end for at most so long. Returns whether it ended.
    bool Await(std::chrono::seconds patience) {
        // Running is asked before the clock, so a child that ended just at the deadline still
        // counts as ended. On false the child is left running, and the destructor deals with it.
        for (const auto deadline = Clock::now() + patience; Running();) {
            if (Clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    pid_t pid() const { return pid_; }

    // Needs Running, Stop or Await to have collected the end first. Death by a signal is not a
    // good end, even though no exit code speaks against it.
    bool EndedWell() const { return pid_ == 0 && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }

    // Tells the end only after it was collected: until then status_ is still 0 and reads as "exit
    // 0".
    std::string How() const {
        return WIFSIGNALED(status_) ? fmt::format("signal {}", WTERMSIG(status_))
                                    : fmt::format("exit {}", WEXITSTATUS(status_));
    }

    // Reads the whole file anew at each call, so it shows what a running child has written so far.
    std::string Log() const { return ReadFile(log_); }

private:
    fs::path log_;
    pid_t pid_ = 0;
    int status_ = 0;
};

// gladeward-server on a SQLite file, at a port of our choosing.
class Server {
public:
    // The server's program is looked for in the directory of the program that is passed in. The
    // constructor returns only once the server listens, so a caller can connect at once.
    Server(const fs::path& program, const fs::path& database, int port, const fs::path& log)
        : process_(program.parent_path() / "gladeward-server",
                   {"--listen", fmt::format("127.0.0.1:{}", port), "--database", database.string()}, log) {
        // The log is the only sign of readiness that is watched. When this loop throws, process_
        // is already built, so its destructor still kills a server that hangs.
        for (const auto deadline = Clock::now() + 60s;
             process_.Log().find("listening") == std::string::npos;) {
            // A server that died is noticed within one pass, and the 60 seconds are spent only on
            // one that runs but does not listen.
            if (!process_.Running() || Clock::now() > deadline) {
                throw std::runtime_error("the server did not start: " + Tail(process_.Log()));
            }
            std::this_thread::sleep_for(10ms);
        }
    }

    Process& process() { return process_; }

    // A server that is asked to stop answers what is under way and ends well, with nothing in its log that
    // speaks of a fault.
    std::optional<std::string> StopCleanly() {
        // The log is read after the end, so that it also holds what the server wrote while it was
        // shutting down.
        process_.Stop(SIGTERM);
        const std::string log = process_.Log();
        if (!process_.EndedWell()) {
            return fmt::format("the server ended with {} when asked to stop:\n{}", process_.How(), Tail(log));
        }
        if (const auto trouble = TroubleIn(log)) {
            return "the server logged a fault:\n" + *trouble;
        }
        return std::nullopt;
    }

    // Looks at a server that should still be running. It goes through Running, which changes pid_
    // and status_ without a lock, so only one thread may call it.
    std::optional<std::string> Trouble() {
        if (!process_.Running()) {
            return fmt::format("the server died ({}):\n{}", process_.How(), Tail(process_.Log()));
        }
        return TroubleIn(process_.Log());
    }

private:
    Process process_;
};

// ---------------------------------------------------------------------------------------------------------
// The game and the server killed

// The last number that a log gave after the word, or -1.
std::int64_t LastNumber(const std::string& log, std::string_view word) {
    // The start value is below any count from 0 up. A game killed before its first save thus gives
    // -1, which any loaded save satisfies.
    std::int64_t value = -1;
    for (const std::string_view line : engine::Split(log, '\n')) {
        if (line.starts_with(word)) {
            // A line whose rest is no number, such as one cut off by a kill, keeps the number
            // found before it.
            value = engine::ParseInt64(line.substr(word.size())).value_or(value);
        }
    }
    return value;
}

// Lets the game play on for so long. False when it stopped by itself, which a killed round never should.
bool PlayFor(Process& game, float seconds) {
    // Counts real seconds and looks at the game every 20 ms, so an early end is noticed at once
    // instead of after the whole wait.
    for (const auto end = Clock::now() + std::chrono::duration<float>(seconds); Clock::now() < end;) {
        if (!game.Running()) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Plays until a random moment, kills the game and perhaps the server, then starts the game again
// on the same profile and database. The numbers in the two game logs decide: what the first game
// reported as saved must be there for the second.
std::optional<std::string> KillGameAndServerOnce(const fs::path& program, std::int64_t seed) {
    const Folder folder("server-kills");
    const fs::path database = folder.path() / "backend.sqlite";
    const fs::path profile = folder.path() / "profile";
    const int port = FreePort();
    const std::string seedText = std::to_string(seed);
    // Both starts share these arguments. The same profile and the same port are what let the
    // second game find the player and the record of the first.
    const std::vector<std::string> game{"--seed",    seedText,
                                        "--profile", profile.string(),
                                        "--server",  fmt::format("http://127.0.0.1:{}", port)};
    const auto round = [&](const char* kind) {
        std::vector<std::string> arguments{"--round", kind};
        arguments.insert(arguments.end(), game.begin(), game.end());
        return arguments;
    };
    Random random(seed);
    int starts = 0;
    // Each server gets a log of its own, server-1.log, then server-2.log. The wait for "listening"
    // then cannot be satisfied by a line of the server before it.
    const auto startServer = [&] {
        return std::make_unique<Server>(program, database, port,
                                        folder.path() / fmt::format("server-{}.log", ++starts));
    };
    // What the servers that were killed wrote, for a fault that one of them logged.
    std::string serverLogs;

    auto server = startServer();
    Process played(program, round("killed"), folder.path() / "killed.log");
    // Captures by reference, so it describes the game as it is when the text is made, from its
    // output as well as from the log in its profile.
    const auto stoppedByItself = [&] {
        return fmt::format("the game stopped by itself with {}:\n{}\nIts log ends:\n{}", played.How(),
                           Tail(played.Log(), 1500), Tail(ReadFile(profile / "log.txt"), 1500));
    };
    // 0: the game alone; 1: the server, then the game after it has played on with a new server; 2: both at
    // once, as when the machine loses power.
    const int victim = random.Range(0, 3);
    std::cerr << fmt::format("killing {}\n",
                             std::array{"the game", "the server, then the game", "both"}[victim]);
    if (!PlayFor(played, random.Range(3.0f, 30.0f))) {
        return stoppedByItself();
    }
    // The game is paused before the server dies and resumed once the new one listens. With the
    // other order it would meet the outage on its fast clock.
    if (victim == 1) {
        // The game's clock is virtual and runs far ahead of the real one, so in an outage of a real second it
        // would give up on a save long before the network could answer. It is held still while the server
        // is down: what it had under way when the server died still fails, as a player's would.
        played.Pause();
    }
    if (victim >= 1) {
        server->process().Kill();
        // A killed server cannot pass through StopCleanly, so its log is kept here and searched at
        // the end of the round.
        serverLogs += server->process().Log();
        // The empty pointer tells the code below that a new server is still owed.
        server.reset();
    }
    if (victim == 1) {
        server = startServer();
        played.Resume();
        if (!PlayFor(played, random.Range(2.0f, 25.0f))) {
            return stoppedByItself();
        }
    }
    // The game dies in all three cases. For victim 0 the first server still runs, for victim 1 the
    // second one does, and for victim 2 the server went just before and is started again below.
    played.Kill();
    if (!server) {
        server = startServer();
    }

    // This round of the game must end by itself with exit code 0. After 600 seconds it counts as
    // failed, and leaving the function kills it.
    Process restarted(program, round("restart"), folder.path() / "restart.log");
    if (!restarted.Await(std::chrono::seconds(600)) || !restarted.EndedWell()) {
        return fmt::format("the game did not start again after the kill ({}):\n{}", restarted.How(),
                           Tail(restarted.Log()));
    }
    // Both logs are read when their writers are gone, so neither number can still change.
    const std::int64_t saved = LastNumber(played.Log(), "saved ");
    const std::int64_t loaded = LastNumber(restarted.Log(), "loaded ");
    std::cerr << fmt::format("saved {}, loaded {}\n", saved, loaded);
    // A later number is fine: the server may have stored a save whose answer the game did not live
    // to log. Saved 7 and loaded 8 passes, while saved 7 and loaded 6 means that a confirmed save
    // was lost.
    if (loaded < saved) {
        return fmt::format("save {} was reported stored by the server, but the next start loaded save {}",
                           saved, loaded);
    }
    if (const auto trouble = TroubleIn(serverLogs)) {
        return "a server logged a fault before it was killed:\n" + *trouble;
    }
    return server->StopCleanly();
}

// ---------------------------------------------------------------------------------------------------------
// Spoilt requests

constexpr auto kPatience = 25s;

// What came back for bytes sent on a connection of their own.
struct Exchange {
    // While this is false, the other fields say nothing about the server.
    bool connected = false;
    // May be set although some bytes came, when they did not add up to a whole response in time.
    bool timedOut = false;
    std::string bytes;
};

// Whether the bytes hold one whole HTTP response, by its Content-Length.
bool IsWholeResponse(const std::string& bytes) {
    // The blank line ends the headers. Before it has arrived nothing can be said about the length.
    const std::size_t end = bytes.find("\r\n\r\n");
    if (end == std::string::npos) {
        return false;
    }
    // Header names may come in any case, so the search runs on a lower-case copy.
    std::string head = bytes.substr(0, end);
    for (char& letter : head) {
        // tolower is undefined for negative values, and a plain char above 127 may be one, so the
        // letter passes through unsigned char.
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    const std::size_t length = head.find("content-length:");
    // Without a length only the end of the connection can end the response, so Send goes on
    // reading until then.
    if (length == std::string::npos) {
        return false;
    }
    // 15 is the length of "content-length:". The conversion skips the blanks after it and stops at
    // the end of the line.
    const auto count = std::strtoull(head.c_str() + length + 15, nullptr, 10);
    // The blank line takes 4 bytes. With its start at 50 and 64 bytes in all, 10 bytes of body
    // have come, enough for a length of 10 or less. Bytes beyond the length do not matter.
    return bytes.size() - end - 4 >= count;
}

// Sends the bytes and reads until the server closes or has answered. `finish` ends the sending side, as a
// client that has sent all it will does; without it the connection stays open, as a stalled client's.
Exchange Send(int port, const std::string& bytes, bool finish = true) {
    // Sends and reads in one loop, because a server may refuse a large request before it has read
    // all of it. A client that first sent everything could then block, or miss the answer.
    Exchange exchange;
    const int file = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{AF_INET, htons(static_cast<std::uint16_t>(port)), {inet_addr("127.0.0.1")}, {}};
    if (connect(file, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(file);
        return exchange;
    }
    exchange.connected = true;
    // Set after the connect, which is thus still a plain blocking one. From here on neither
    // sending nor reading may hold up the other.
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) | O_NONBLOCK);
    std::size_t sent = 0;
    bool sending = true;
    // One deadline for the whole exchange: a server that trickles bytes does not win more time
    // with each of them.
    const auto deadline = Clock::now() + kPatience;
    for (std::array<char, 65536> buffer{};;) {
        // Also true at once for an empty request, which then only closes the sending side or, for
        // a stalled client, keeps silent.
        if (sending && sent == bytes.size()) {
            sending = false;
            if (finish) {
                // Closes one direction only, so the answer can still be read.
                shutdown(file, SHUT_WR);
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The rest is rounded down to whole milliseconds, so less than one left counts as none.
        // poll is therefore not given 0, which would make the loop spin, nor a negative number,
        // which would wait forever.
        if (left.count() <= 0) {
            exchange.timedOut = true;
            break;
        }
        // Room to write is asked for only while there is something to send. An idle socket nearly
        // always has room, and poll would return at once each time.
        pollfd watched{file, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
        poll(&watched, 1, static_cast<int>(left.count()));
        if ((watched.revents & POLLOUT) != 0) {
            // Without MSG_NOSIGNAL, a server that closed early would end the whole soak with
            // SIGPIPE. A send may take only part of the bytes, and the next pass continues from
            // there.
            const ssize_t count = ::send(file, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count > 0) {
                sent += static_cast<std::size_t>(count);
            } else if (errno != EAGAIN) {
                // The server has had enough of it; what it answered is still to be read.
                sending = false;
            }
        }
        // A hang-up or an error also leads to a read, which hands over what is left and then
        // reports the end.
        if ((watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t count = read(file, buffer.data(), buffer.size());
            if (count > 0) {
                exchange.bytes.append(buffer.data(), static_cast<std::size_t>(count));
                // Stopping at a whole response spares waiting out the patience when the server
                // keeps the connection open.
                if (IsWholeResponse(exchange.bytes)) {
                    break;
                }
            } else if (count == 0 || errno != EAGAIN) {
                // The server closed, or the connection broke. What came before stays in the
                // result, and the caller judges it.
                break;
            }
        }
    }
    close(file);
    return exchange;
}

// The body is a discarded value when the bytes were no JSON, so callers test it with is_object or
// contains before they use it.
struct Answer {
    int status = 0;
    Json body;
};

// The status and the JSON body of a response, if it is one.
std::optional<Answer> Parse(const std::string& bytes) {
    // "HTTP/1.1 " takes 9 characters and the status 3 more, so anything under 12 cannot hold a
    // status.
    if (!bytes.starts_with("HTTP/1.1 ") || bytes.size() < 12) {
        return std::nullopt;
    }
    const std::size_t end = bytes.find("\r\n\r\n");
    if (end == std::string::npos) {
        return std::nullopt;
    }
    // A request whose bytes were spoilt may read as two, and earn two answers on the one connection: the
    // first answer is the one that counts, as long as its header says.
    std::string body = bytes.substr(end + 4);
    std::string head = bytes.substr(0, end);
    std::ranges::transform(head, head.begin(), [](unsigned char c) { return std::tolower(c); });
    // The line break in front ties the name to the start of a line, so a header that merely ends
    // in these words does not match.
    constexpr std::string_view kLength = "\r\ncontent-length:";
    if (const std::size_t field = head.find(kLength); field != std::string::npos) {
        const std::size_t from = field + kLength.size();
        const std::size_t to = head.find("\r\n", from);
        const std::optional<std::int64_t> size = engine::ParseInt64(engine::Trim(
            std::string_view(head).substr(from, to == std::string::npos ? std::string::npos : to - from)));
        // The body is cut only when all of it has come. With a length of 2, "{}HTTP/1.1 400"
        // becomes "{}" and parses. A length beyond the bytes received is ignored, and the cut-off
        // body then has to prove itself as JSON.
        if (size && *size >= 0 && static_cast<std::size_t>(*size) <= body.size()) {
            body.resize(static_cast<std::size_t>(*size));
        }
    }
    // The status starts at offset 9. Parsing without exceptions marks a bad body as discarded, so
    // the caller decides what that means.
    Answer answer{.status = std::atoi(bytes.c_str() + 9),
                  .body = Json::parse(body, nullptr, /*allow_exceptions=*/false)};
    return answer;
}

// One request before it is put into bytes. An empty token means that no Authorization header is
// sent. Each new Call draws its own id, and a copy keeps the id of the one it was made from.
struct Call {
    std::string name;
    Json arguments;
    std::string token;
    std::string id = backend::RandomHex(16);
};

// Takes the body apart from the call, so that a spoilt body can go out under otherwise sound
// headers.
std::string Request(const Call& call, const std::string& body) {
    std::string request = fmt::format(
        "POST /v1/{} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Idempotency-Key: {}\r\nConnection: close\r\n",
        call.name, call.id);
    if (!call.token.empty()) {
        request += fmt::format("Authorization: Bearer {}\r\n", call.token);
    }
    // The length is counted from the body as it is passed in. A body that was cut or altered is
    // thus framed correctly, and the server's JSON reader meets the damage rather than its HTTP
    // reader.
    return request + fmt::format("Content-Length: {}\r\n\r\n{}", body.size(), body);
}

std::string Request(const Call& call) {
    return Request(call, call.arguments.dump());
}

// A record as the game keeps one: quotes, letters of other scripts and a long run of anything.
std::string NewRecord(Random& random) {
    // The record is text that is itself JSON. As the value of a save it is escaped a second time,
    // so the quotes in the nickname test that both layers come back unchanged.
    return Json{{"c", random.Range(1, 1000000)},
                {"nick", "Ölva \"the\" 灰"},
                {"items", backend::RandomHex(static_cast<std::size_t>(random.Range(16, 8000)))}}
        .dump();
}

// A signed-in player, as the soak knows it.
struct Guest {
    // Made once for each Guest, so that signing in again reaches the same account. The other three
    // fields are overwritten at each sign-in.
    std::string secret = backend::NewSecret();
    std::string id;
    std::string access;
    std::string refresh;
};

// Sends spoilt requests and uses one player's record as the witness: after each request, it must
// still be a record that some save sent. The object holds the state of one sequence of requests
// and has no lock, so each thread needs its own.
class Spoiler {
public:
    Spoiler(int port, std::int64_t seed) : port_(port), random_(seed) {}

    // How many spoilt requests got each status, or a closed connection.
    const std::map<std::string, int>& outcomes() const { return outcomes_; }

    // What went wrong first, if anything.
    // `trouble` says what is wrong with the server, if anything.
    std::optional<std::string> Run(const std::function<std::optional<std::string>()>& trouble, int requests) {
        // A failed sign-in throws instead of returning a text, so Run must be called where
        // exceptions are caught.
        SignIn(victim_);
        SignIn(other_);
        // Stored before there is anything to spoil, so that the first check already has a record
        // to compare with.
        stored_ = NewRecord(random_);
        if (auto failure = Save(*stored_)) {
            return failure;
        }
        for (int request = 0; request < requests; ++request) {
            if (auto failure = SendSpoilt()) {
                return failure;
            }
            // Asked before the record is checked. A dead server would fail that check too, and the
            // report would then speak of a lost load instead of the crash.
            if (auto failure = trouble()) {
                return fmt::format("after {}: {}", described_, *failure);
            }
            if (auto failure = CheckRecord()) {
                return failure;
            }
            // True for requests 9, 19, 29 and so on, which makes 30 sound saves in 300 requests.
            // They show that saving still works, and they replace the record that the checks
            // compare with.
            if (request % 10 == 9) {
                if (auto failure = Save(NewRecord(random_))) {
                    return failure;
                }
            }
        }
        return std::nullopt;
    }

private:
    // Sends a sound request on a connection of its own. A body that is no JSON object counts as no
    // answer, so the callers may look up fields without testing for that.
    std::optional<Answer> Valid(const Call& call) {
        const Exchange exchange = Send(port_, Request(call));
        std::optional<Answer> answer = Parse(exchange.bytes);
        if (!answer || !answer->body.is_object()) {
            return std::nullopt;
        }
        return answer;
    }

    void SignIn(Guest& guest) {
        const auto answer = Valid({"account.guestSignIn", {{"secret", guest.secret}}, ""});
        if (!answer || answer->status != 200) {
            throw std::runtime_error("a guest cannot sign in");
        }
        // A missing field throws here, which fails the round just as a refused sign-in does.
        guest.id = answer->body.at("uuid");
        guest.access = answer->body.at("access_token");
        guest.refresh = answer->body.at("refresh_token");
    }

    // A save of the victim's that must be stored. A spoilt save may have been taken with a far later number,
    // after which only a new session saves again, as on the player's next start.
    std::optional<std::string> Save(const std::string& record) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            // The number rises with each attempt, whether the save is taken or not.
            const auto answer = Valid({"storage.write",
                                       {{"key", "Data"}, {"value", record}, {"sequence", ++sequence_}},
                                       victim_.access});
            if (answer && answer->status == 200) {
                stored_ = record;
                // A sound save has replaced whatever a spoilt one may have stored, so the earlier
                // candidates are no longer acceptable.
                pending_.clear();
                return std::nullopt;
            }
            // One refusal is forgiven, and only on the first attempt: the one with this code. Any
            // other refusal, or silence, or the same code after a new sign-in, is a failure.
            if (!answer || answer->body.value("ErrorCode", "") != "10009" || attempt > 0) {
                return fmt::format("after {}, a sound save was refused: {}", described_,
                                   answer ? answer->body.dump() : "no answer");
            }
            // The new session counts from the start: with 0 here, the second attempt sends the
            // number 1.
            SignIn(victim_);
            sequence_ = 0;
        }
        return std::nullopt;
    }

    // The record must be the last one stored, or one that a spoilt save may have stored.
    std::optional<std::string> CheckRecord() {
        const auto answer = Valid({"storage.read", {{"key", "Data"}}, victim_.access});
        if (!answer || answer->status != 200 || !answer->body.contains("StorageValue")) {
            return fmt::format("after {}, a sound load failed: {}", described_,
                               answer ? answer->body.dump() : "no answer");
        }
        const std::string value = answer->body["StorageValue"];
        // With A stored and a spoilt save of B on its way, both A and B are right, and anything
        // else means that the record was damaged or mixed up.
        if (value != stored_ && !pending_.contains(value)) {
            return fmt::format("after {}, the record changed to one that no save sent:\n{}", described_,
                               Tail(value, 300));
        }
        // What was read becomes the only accepted record from here on. If it was still A, then B
        // is dropped from the candidates and may not turn up later.
        stored_ = value;
        pending_.clear();
        return std::nullopt;
    }

    // A board that has no code gives an empty table name, and the request goes out with that.
    std::string Board() { return backend::LeaderboardCode(0, random_.Range(1, 20)).value_or(""); }

    // A request that the server takes as it is.
    Call SoundCall() {
        // The whole list is built for each request, so the random draws of all entries are made
        // whichever one is picked. The save uses sequence_ + 1 without raising sequence_: if it is
        // stored, the next sound save sends the same number, and Save deals with a refusal.
        const std::string& token = victim_.access;
        const std::vector<Call> calls{
            {"time", Json::object(), ""},
            {"config", Json::object(), ""},
            {"storage.read", {{"key", "Data"}}, token},
            {"storage.write",
             {{"key", "Data"}, {"value", NewRecord(random_)}, {"sequence", sequence_ + 1}},
             token},
            {"storage.write", {{"key", "Other"}, {"value", "x"}, {"sequence", 1}}, token},
            {"session.check", Json::object(), token},
            {"session.refresh", {{"refresh_token", victim_.refresh}}, ""},
            {"account.nickname", {{"nickname", fmt::format("Soak{}", random_.Range(0, 99999))}}, token},
            {"account.providerSignIn", {{"provider", "google"}, {"token", "made up"}}, ""},
            {"account.guestSignIn", {{"secret", backend::NewSecret()}}, ""},
            {"account.restore", {{"key", backend::NewSecret()}}, ""},
            {"account.blockReason", {{"key", backend::NewSecret()}}, ""},
            {"identity.register", {{"name", "Soaker"}, {"passphrase", "correct horse"}}, ""},
            {"identity.signIn", {{"name", "Soaker"}, {"passphrase", "wrong horse"}}, ""},
            {"push.register", {{"device_token", "abc"}, {"receive", true}, {"receive_night", false}}, token},
            {"push.switch", {{"receive", false}, {"receive_night", true}}, token},
            {"log.write", {{"table", "play"}, {"entry", "{\"stage\":3}"}}, token},
            {"leaderboard.info", {{"table", Board()}}, token},
            {"leaderboard.range", {{"table", Board()}, {"from", 0}, {"to", 100}}, token},
            {"leaderboard.entry", {{"table", Board()}, {"record_id", victim_.id}}, token},
            {"leaderboard.record",
             {{"table", Board()}, {"score", random_.Range(0, 1000)}, {"extra", "{}"}},
             token},
            {"guild.membership", Json::object(), token},
            {"guild.search", {{"limit", 20}}, token},
            {"guild.create", {{"name", "Soakers"}, {"member_limit", 20}, {"extra", "{}"}}, token},
            {"guild.members", {{"guild_id", backend::RandomHex(8)}}, token},
            {"guild.join", {{"guild_id", backend::RandomHex(8)}, {"extra", "{}"}}, token},
            {"guild.addPoints", {{"points", 5}, {"extra", "{}"}}, token},
            {"inbox.count", Json::object(), token},
            {"inbox.list", Json::object(), token},
            {"inbox.send",
             {{"user_id", other_.id},
              {"items", {{{"item_code", "1"}, {"item_count", 5}}}},
              {"title", "A gift"},
              {"period", 10}},
             token},
            {"inbox.consume", {{"keys", {backend::RandomHex(8)}}}, token},
        };
        return calls.at(static_cast<std::size_t>(random_.Range(0, static_cast<int>(calls.size()))));
    }

    Json WrongValue() {
        constexpr std::size_t kTooDeep = 64;  // far deeper than a request may nest
        // Sixty-four opening brackets and then sixty-four closing ones: valid JSON whose only
        // oddity is its depth.
        const std::string deep = std::string(kTooDeep, '[') + std::string(kTooDeep, ']');
        // Wrong types, numbers at the edges of their range, empty and long text, nested
        // containers, and text that is awkward to store or to show. The text with a zero byte is
        // given its length, since it would otherwise end at that byte.
        const std::vector<Json> values{1,
                                       -1,
                                       0,
                                       1e308,
                                       std::numeric_limits<std::uint64_t>::max(),
                                       std::numeric_limits<std::int64_t>::min(),
                                       "",
                                       "x",
                                       std::string(300, 'y'),
                                       nullptr,
                                       true,
                                       Json::array(),
                                       Json::object(),
                                       Json::parse(deep, nullptr, false),
                                       Json::array({1, "two", nullptr}),
                                       std::string("a\0b", 3),
                                       "\u202Eevil"};
        return values.at(static_cast<std::size_t>(random_.Range(0, static_cast<int>(values.size()))));
    }

    std::string BadToken() {
        // Some of these are nonsense, and others are made from the victim's real credentials: cut
        // in half, one character too long, the refresh token, the account id, the hash of the
        // token. With the empty one, Request leaves the header out altogether.
        const std::vector<std::string> tokens{"",
                                              "x",
                                              backend::NewSecret(),
                                              victim_.access.substr(0, victim_.access.size() / 2),
                                              victim_.access + "0",
                                              victim_.refresh,
                                              victim_.id,
                                              backend::Sha256(victim_.access),
                                              "\xff\xfe",
                                              std::string(5000, 'a')};
        return tokens.at(static_cast<std::size_t>(random_.Range(0, static_cast<int>(tokens.size()))));
    }

    void Flip(std::string& bytes, std::size_t from) {
        // Between 1 and 8 flips, since the upper end of Range is not reached. The test of the size
        // keeps an empty text, or a start beyond its end, from being indexed.
        for (int flips = random_.Range(1, 9); flips > 0 && bytes.size() > from; --flips) {
            const auto at =
                from + static_cast<std::size_t>(random_.Range(0, static_cast<int>(bytes.size() - from)));
            // Turns one of the 8 bits over and leaves the length as it is: 'A' is 0x41, and with
            // bit 1 turned it is 0x43, 'C'. The same bit may be hit twice and be whole again.
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << random_.Range(0, 8)));
        }
    }

    // Spoils a sound request in one way, and returns its bytes. `finish` is cleared for a client that stalls.
    std::string Spoil(Call call, bool& finish) {
        std::string body = call.arguments.dump();
        // Twelve equally likely numbers, 0 to 11. Two of them share the branch for a wrong value,
        // which is thus picked twice as often as the others, and 11 falls to the default.
        switch (random_.Range(0, 12)) {
        case 0: {
            described_ = call.name + " cut short";
            std::string bytes = Request(call, body);
            // The new length is below the old one, so at least one byte is lost. It may be 0, and
            // then the client connects and sends nothing.
            bytes.resize(static_cast<std::size_t>(random_.Range(0, static_cast<int>(bytes.size()))));
            // Now and then the client stops there and waits, and the server must give up on it.
            finish = random_.Range(0, 40) != 0;
            return bytes;
        }
        case 1: {
            described_ = call.name + " with bits flipped anywhere";
            std::string bytes = Request(call, body);
            // Starts at offset 0 of the whole request, so the request line, the headers and the
            // token can be hit as well as the body.
            Flip(bytes, 0);
            return bytes;
        }
        case 2:
            described_ = call.name + " with bits flipped in its body";
            Flip(body, 0);
            return Request(call, body);
        case 3:
            described_ = call.name + " with its body cut short";
            // Cut before the headers are made, so Content-Length fits the shortened body. In the
            // first case above, by contrast, the headers promise more than arrives.
            body.resize(static_cast<std::size_t>(random_.Range(0, static_cast<int>(body.size()))));
            return Request(call, body);
        case 4:
        case 5: {
            Json arguments = call.arguments;
            // A call without arguments has no field to replace, and the iterator would point past
            // the end, so it is given one.
            if (arguments.empty()) {
                arguments["key"] = "Data";
            }
            auto field = arguments.begin();
            std::advance(field, random_.Range(0, static_cast<int>(arguments.size())));
            *field = WrongValue();
            described_ = fmt::format("{} with \"{}\" {}", call.name, field.key(), Tail(field->dump(), 80));
            call.arguments = arguments;
            // Bytes that are no valid UTF-8 are replaced, where a plain dump would throw.
            return Request(call, arguments.dump(-1, ' ', false, Json::error_handler_t::replace));
        }
        case 6: {
            // Valid JSON that is no object, broken JSON, a key given twice, a bad UTF-8 sequence,
            // a number too large for a double, very deep nesting, text after the end, and a byte
            // order mark in front.
            const std::vector<std::string> bodies{"",
                                                  "null",
                                                  "[]",
                                                  "\"Data\"",
                                                  "{",
                                                  "{\"key\":\"Data\",\"key\":\"Other\"}",
                                                  "{\"key\":\"\xc3\x28\"}",
                                                  "{\"key\": 1e99999}",
                                                  std::string(20000, '['),
                                                  "{\"key\":\"Data\"}garbage",
                                                  "\xef\xbb\xbf{}"};
            body = bodies.at(static_cast<std::size_t>(random_.Range(0, static_cast<int>(bodies.size()))));
            described_ = call.name + " with the body " + Tail(body, 40);
            return Request(call, body);
        }
        case 7:
            call.token = BadToken();
            described_ = call.name + " with the token " + Tail(call.token, 40);
            return Request(call, body);
        case 8: {
            // Empty, long, with a blank, outside ASCII, and a control character: each goes into
            // the Idempotency-Key header just as it stands.
            const std::vector<std::string> ids{"", std::string(65, 'i'), "a b", "\xc3\xa9", "\x01"};
            call.id = ids.at(static_cast<std::size_t>(random_.Range(0, static_cast<int>(ids.size()))));
            described_ = call.name + " with the request id " + call.id;
            return Request(call, body);
        }
        case 9: {
            described_ = call.name + " that is too large";
            // Too large in one of three ways: the body, the headers, or only the length that is
            // claimed.
            switch (random_.Range(0, 3)) {
            case 0:
                // 4 << 20 is 4194304, so the value alone has 4194320 letters, 16 more than 4 MiB,
                // and the 10 characters around it come on top.
                return Request(call, fmt::format("{{\"key\":\"{}\"}}", std::string((4 << 20) + 16, 'z')));
            case 1: {
                std::string bytes = Request(call, body);
                // The filler goes in just after the request line, ahead of the real headers, which
                // stay sound.
                bytes.insert(bytes.find("\r\n") + 2,
                             fmt::format("X-Filler: {}\r\n", std::string(20000, 'f')));
                return bytes;
            }
            default: {
                std::string bytes = Request(call, body);
                // 16 is the length of "Content-Length: ". Only the digits up to the end of the
                // line are replaced, by a number larger than 64 bits can hold, while the body
                // stays small.
                const std::size_t length = bytes.find("Content-Length: ") + 16;
                bytes.replace(length, bytes.find("\r\n", length) - length, "99999999999999999999");
                return bytes;
            }
            }
        }
        case 10: {
            // Other methods, a path that climbs out of its directory, a query, an unknown version,
            // no version at all, and a call that does not exist. The headers and the body behind
            // them stay sound.
            const std::vector<std::string> starts{"GET /v1/" + call.name + " HTTP/1.1\r\n",
                                                  "POST /v1/../../etc/passwd HTTP/1.1\r\n",
                                                  "POST /v1/" + call.name + "?x=1 HTTP/1.1\r\n",
                                                  "POST /v1/" + call.name + " HTTP/9.9\r\n",
                                                  "POST /v1/" + call.name + "\r\n",
                                                  "POST /v1/no.such.call HTTP/1.1\r\n",
                                                  "BREW /v1/" + call.name + " HTTP/1.1\r\n"};
            std::string bytes = Request(call, body);
            const std::string& start =
                starts.at(static_cast<std::size_t>(random_.Range(0, static_cast<int>(starts.size()))));
            described_ = call.name + " starting " + start.substr(0, start.size() - 2);
            // The old request line is dropped up to and including its line break, since each new
            // one brings its own.
            return start + bytes.substr(bytes.find("\r\n") + 2);
        }
        default: {
            // Chunks whose sizes lie.
            described_ = call.name + " in lying chunks";
            // Made with an empty body so that the length line reads "Content-Length: 0", exactly
            // the 17 characters that are replaced below. The request then does not claim a length
            // and chunks at once.
            std::string bytes = Request(call, "");
            bytes.replace(bytes.find("Content-Length: 0"), 17, "Transfer-Encoding: chunked");
            // The first chunk is as long as it says. The second claims a huge size but carries
            // only the body again, so the closing chunk of size 0 is swallowed as data.
            return bytes +
                   fmt::format("{:x}\r\n{}\r\nfffffffffffffff\r\n{}\r\n0\r\n\r\n", body.size(), body, body);
        }
        }
    }

    // Decides what a server may do with a spoilt request: close the connection, accept it, or
    // refuse it below 500 with a textual ErrorCode. No connection, silence, an unreadable answer
    // or a status of 500 and more is a failure.
    std::optional<std::string> SendSpoilt() {
        bool finish = true;
        const Call sound = SoundCall();
        const std::string bytes = Spoil(sound, finish);
        const Exchange exchange = Send(port_, bytes, finish);
        if (!exchange.connected) {
            return fmt::format("the server took no connection for {}", described_);
        }
        if (exchange.timedOut) {
            return fmt::format("the server neither answered nor closed within {} s: {}", kPatience.count(),
                               described_);
        }
        // A save that was sent, whatever came back, may have been stored only if it was a save at all.
        const auto maySave = [&] {
            // Reads the bytes that were really sent and not the sound call, because the spoiling
            // may have changed the value, the key or even the name of the call.
            const std::size_t end = bytes.find("\r\n\r\n");
            const Json body =
                Json::parse(end == std::string::npos ? "" : bytes.substr(end + 4), nullptr, false);
            if (bytes.find("storage.write") != std::string::npos && body.is_object() &&
                body.value("key", Json()) == "Data" && body["value"].is_string()) {
                // Only a candidate: CheckRecord accepts it if the server did store it, and drops
                // it if not.
                pending_.insert(body["value"].get<std::string>());
            }
        };
        // Closing without a word is allowed. Since no status tells what was done before that, a
        // save in the request must count as possibly stored.
        if (exchange.bytes.empty()) {
            ++outcomes_["closed"];
            maySave();
            return std::nullopt;
        }
        const std::optional<Answer> answer = Parse(exchange.bytes);
        if (!answer || !answer->body.is_object()) {
            return fmt::format("the server answered {} with what is no answer:\n{}", described_,
                               Tail(exchange.bytes, 500));
        }
        ++outcomes_[std::to_string(answer->status)];
        // No failure: the damage may have left a request that is still valid, such as one with
        // another digit in a number.
        if (answer->status == 200) {
            maySave();
            return std::nullopt;
        }
        if (answer->status >= 500 || !answer->body.contains("ErrorCode") ||
            !answer->body["ErrorCode"].is_string()) {
            return fmt::format("the server answered {} with no clear refusal:\n{}", described_,
                               Tail(exchange.bytes, 500));
        }
        return std::nullopt;
    }

    int port_;
    Random random_;
    Guest victim_;
    // Needed only as the receiver of the victim's gifts, for its account id.
    Guest other_;
    // The number of the last sound save tried in this session, not of the last one stored.
    std::int64_t sequence_ = 0;
    std::optional<std::string> stored_;
    // Records that spoilt saves may have stored since the last check; emptied by each check and by
    // each sound save that is taken.
    std::set<std::string> pending_;
    // Names the last spoilt request in the failure texts. The start value covers a save that fails
    // before any was sent.
    std::string described_ = "the first request";
    std::map<std::string, int> outcomes_;
};

std::optional<std::string> SpoilRequestsOnce(const fs::path& program, std::int64_t seed) {
    const Folder folder("requests");
    const int port = FreePort();
    Server server(program, folder.path() / "backend.sqlite", port, folder.path() / "server.log");
    constexpr int kRequests = 300;
    // Others spoil requests of their own at the same time, so that the server meets them in any order. Only
    // the first one watches the server's process.
    constexpr int kCompanions = 3;
    // One slot for each companion, made before the threads start. Each thread writes only its own
    // element, so no lock is needed.
    std::vector<std::optional<std::string>> failures(kCompanions);
    std::vector<std::jthread> companions;
    companions.reserve(kCompanions);
    for (int companion = 0; companion < kCompanions; ++companion) {
        companions.emplace_back([&, companion] {
            // An exception that leaves a thread ends the whole program, and the guard around the
            // round sits on another thread, so it is caught here.
            try {
                // For seed 7 the companions get 71, 72 and 73, so each sends a sequence of its own
                // that can be repeated.
                Spoiler other(port, seed * 10 + companion + 1);
                failures[companion] = other.Run([] { return std::nullopt; }, kRequests);
            } catch (const std::exception& error) {
                failures[companion] = error.what();
            }
        });
    }
    Spoiler spoiler(port, seed);
    std::optional<std::string> failure = spoiler.Run([&] { return server.Trouble(); }, kRequests);
    // Destroying the threads joins them. This must come before the failures are read, and before
    // the server is asked to stop while they still send to it.
    companions.clear();
    for (const auto& other : failures) {
        // The first spoiler's own failure goes first, since it also knows the state of the
        // server's process; after that comes the first companion that failed.
        if (!failure && other) {
            failure = "beside another spoiler: " + *other;
        }
    }
    if (failure) {
        return failure;
    }
    std::cerr << "answered:";
    for (const auto& [outcome, count] : spoiler.outcomes()) {
        std::cerr << fmt::format(" {} {}", outcome, count);
    }
    std::cerr << '\n';
    return server.StopCleanly();
}

// ---------------------------------------------------------------------------------------------------------
// Limits found wanting once: look-alike names, damage after opening, searches under load, memory under load

// The soak's server is built with the sanitizers, whose bookkeeping and quarantine of freed memory come on
// top of what an optimised server holds (512 MiB at most).
constexpr double kResidentBoundMiB = 1024;
// Likewise for time: beside the held bodies and the sign-ups, the optimised server tells the time within 0.1
// to 0.3 s, and the sanitized one within 1.1 to 2.0 s on a quiet machine, 2.4 on a busy one, its passphrase
// hashes slowed the most.
constexpr double kLongestTimeMs = 4000;

// The list must not be empty, because the index is drawn from 0 up to its size.
const std::string& Pick(Random& random, const std::vector<std::string>& choices) {
    return choices.at(static_cast<std::size_t>(random.Range(0, static_cast<int>(choices.size()))));
}

// The answer to one call, or nothing when there was none.
std::optional<Answer> Ask(int port, const Call& call) {
    // A refused connection, a timeout and unreadable bytes all give nothing. Unlike Spoiler's
    // Valid, it lets through a body that is no JSON object.
    return Parse(Send(port, Request(call)).bytes);
}

// Makes a new account each time and returns only its access token. A failure throws, and Guarded
// turns that into the text of the round.
std::string SignIn(int port) {
    const auto answer = Ask(port, {"account.guestSignIn", {{"secret", backend::NewSecret()}}});
    if (!answer || answer->status != backend::kStatusOk) {
        throw std::runtime_error("a guest could not sign in");
    }
    return answer->body.at("access_token");
}

std::string ErrorCode(const std::optional<Answer>& answer) {
    // contains is false for a body that is no object, so a garbled answer gives the same empty
    // text as no answer.
    return answer && answer->body.contains("ErrorCode") ? answer->body["ErrorCode"].get<std::string>() : "";
}

// One player takes a plain name, for itself and for its guild. A second player then tries names
// that look the same, and blank ones, and none of them may be accepted.
std::optional<std::string> LookAlikeNamesOnce(const fs::path& program, std::int64_t seed) {
    const Folder folder("names");
    const int port = FreePort();
    Server server(program, folder.path() / "backend.sqlite", port, folder.path() / "server.log");
    Random random(seed);
    const std::string first = SignIn(port);
    const std::string second = SignIn(port);
    const std::string name = fmt::format("Oak{}", random.Range(0, 100000));
    // The plain name must be taken in both places first; otherwise the refusals below would prove
    // nothing.
    for (const char* call : {"account.nickname", "guild.create"}) {
        const Json arguments = std::string_view(call) == "account.nickname"
                                   ? Json{{"nickname", name}}
                                   : Json{{"name", name}, {"member_limit", 10}, {"extra", "{}"}};
        if (const auto answer = Ask(port, {call, arguments, first}); !answer || answer->status != 200) {
            return fmt::format("{} \"{}\" was refused", call, name);
        }
    }
    // What shows nothing, or nothing more than the plain name.
    const std::vector<std::string> nothing{"\uFE0F", "\uFE00", "\uFE0E", "\u2800",
                                           "\u1AB0", "\u0489", "\u200D"};
    for (int i = 0; i < 30; ++i) {
        // The decorations go between the plain name's letters, and at least one after its last.
        std::string lookAlike;
        for (const char letter : name) {
            // Only the first letter can change, from 'O' to 'o', in about half of the names.
            // "Oak42" may become "oak42" with invisible marks between its letters.
            lookAlike += lookAlike.empty() && random.Range(0, 2) == 0 ? 'o' : letter;
            if (random.Range(0, 3) == 0) {
                lookAlike += Pick(random, nothing);
            }
        }
        // Ensures that the name differs from the plain one in its bytes, even when no mark was
        // drawn on the way.
        lookAlike += Pick(random, nothing);
        for (const bool guild : {false, true}) {
            const Call call = guild ? Call{"guild.create",
                                           {{"name", lookAlike}, {"member_limit", 10}, {"extra", "{}"}},
                                           second}
                                    : Call{"account.nickname", {{"nickname", lookAlike}}, second};
            const auto answer = Ask(port, call);
            const std::string code = ErrorCode(answer);
            // Either refusal will do: the server may see through the name and call it taken, or
            // may reject the marks themselves.
            if (code != backend::errors::kTaken.code && code != backend::errors::kBadRequest.code) {
                return fmt::format("{} \"{}\" beside \"{}\" was answered {}", call.name, lookAlike, name,
                                   answer ? answer->body.dump() : "nothing");
            }
        }
        std::string blank;
        // One to four marks and nothing else. Such a name collides with nobody's, so only a bad
        // request is the right answer here.
        for (int marks = random.Range(1, 5); marks > 0; --marks) {
            blank += Pick(random, nothing);
        }
        if (const auto answer = Ask(port, {"account.nickname", {{"nickname", blank}}, second});
            ErrorCode(answer) != backend::errors::kBadRequest.code) {
            return fmt::format("the blank nickname {} was answered {}", Json(blank).dump(),
                               answer ? answer->body.dump() : "nothing");
        }
    }
    return server.StopCleanly();
}

// Garbles the middle of the file under an open server, as a kill or a fault of the disk may, once its
// journal is folded in; then another writes, so that the server reads the pages afresh.
void Garble(const fs::path& database, Random& random) {
    sqlite3* connection = nullptr;
    sqlite3_open(database.c_str(), &connection);
    // Opening does not read the file yet. This query does, so the connection knows of the journal
    // before it is asked to fold it in.
    sqlite3_exec(connection, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // Moves all pages from the journal into the main file and empties it. Pages left in the
    // journal would be read from there, and the garbage would go unnoticed.
    sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(connection);
    const auto size = static_cast<std::int64_t>(fs::file_size(database));
    {
        // Opened for reading and writing, so that the contents are kept; for writing alone the
        // file would be emptied. The block closes it, and so writes everything out, before the
        // database is opened again.
        std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
        // In a file of 4000000 bytes the garbage starts between 1000000 and 1004095 and covers
        // 2000000 bytes. The first quarter, with the header of the database, stays whole, so the
        // file still opens.
        file.seekp(size / 4 + random.Range(0, 4096));
        std::string garbage(static_cast<std::size_t>(size / 2), 'x');
        for (char& letter : garbage) {
            letter = static_cast<char>(random.Range(0, 256));
        }
        file << garbage;
    }
    sqlite3_open(database.c_str(), &connection);
    sqlite3_exec(connection, "INSERT INTO used_ids VALUES ('a later write')", nullptr, nullptr, nullptr);
    sqlite3_close(connection);
}

// Searches the raw response, status line included, so the expected text can be a status as well as
// a word from the body.
std::optional<std::string> Health(int port, std::string_view expected) {
    const std::string answer =
        Send(port, "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n").bytes;
    if (answer.find(expected) == std::string::npos) {
        return fmt::format("/health answered, where \"{}\" was due:\n{}", expected, answer);
    }
    return std::nullopt;
}

// Damages the file under a running server, then asks for three things: a load is refused as
// unavailable, the health page speaks of the damage, and the log does too.
std::optional<std::string> DamageAfterOpeningOnce(const fs::path& program, std::int64_t seed) {
    const Folder folder("damage");
    const fs::path database = folder.path() / "backend.sqlite";
    const int port = FreePort();
    Server server(program, database, port, folder.path() / "server.log");
    Random random(seed);
    const std::string token = SignIn(port);
    // A large record gives the garbled half of the file something to hit, so that the load below
    // meets bad pages.
    const Json record = {{"key", "Data"}, {"value", std::string(2'000'000, 'r')}, {"sequence", 1}};
    if (const auto saved = Ask(port, {"storage.write", record, token}); !saved || saved->status != 200) {
        return "the record was not saved";
    }
    // Shows that the server was well before, so that what it says later is due to the garbling.
    if (auto failure = Health(port, "HTTP/1.1 200")) {
        return failure;
    }
    Garble(database, random);
    // The load comes before the second look at the health page, since it makes the server read the
    // damaged part.
    const auto loaded = Ask(port, {"storage.read", {{"key", "Data"}}, token});
    if (ErrorCode(loaded) != backend::errors::kUnavailable.code) {
        return "a load from the damaged file was answered " + (loaded ? loaded->body.dump() : "nothing");
    }
    if (auto failure = Health(port, "damaged")) {
        return failure;
    }
    if (server.process().Log().find("damaged") == std::string::npos) {
        return "the server did not log the damage:\n" + Tail(server.process().Log());
    }
    // StopCleanly would also search the log for signs of a fault, and this round causes one on
    // purpose. Only a good exit is asked for.
    server.process().Stop(SIGTERM);
    if (!server.process().EndedWell()) {
        return "the server ended with " + server.process().How();
    }
    return std::nullopt;
}

// Measures how long one player waits for a record while 40 others search a database of 20000
// guilds without a pause.
std::optional<std::string> SearchesUnderLoadOnce(const fs::path& program, std::int64_t seed) {
    constexpr int kGuilds = 20'000;
    constexpr int kSearchers = 40;
    constexpr int kLoads = 100;
    constexpr double kLongestLoadMs = 500;
    const Folder folder("searches");
    const fs::path database = folder.path() / "backend.sqlite";
    // Filled before the server starts, in a single transaction, since committing each row on its
    // own would be far slower. The temporary database object is gone by the end of the statement,
    // so the server finds the file closed.
    backend::Database(database.string()).Transact(backend::Database::Access::Write, [](backend::Sql& sql) {
        for (int i = 0; i < kGuilds; ++i) {
            const std::string user = backend::RandomHex(16);
            const std::string guild = backend::RandomHex(5);
            sql.Execute("INSERT INTO accounts (user_id, nickname, last_sign_in) VALUES (?, ?, 0)", user,
                        fmt::format("master {}", i));
            sql.Execute("INSERT INTO guilds VALUES (?, ?, ?, 30, 0, '{}')", guild, fmt::format("guild {}", i),
                        fmt::format("guild {}", i));
            sql.Execute("INSERT INTO members VALUES (?, ?, 9, 0, '{}', 0)", user, guild);
        }
    });
    const int port = FreePort();
    Server server(program, database, port, folder.path() / "server.log");
    Random random(seed);
    const std::string player = SignIn(port);
    const Json record = {{"key", "Data"}, {"value", NewRecord(random)}, {"sequence", 1}};
    if (const auto saved = Ask(port, {"storage.write", record, player}); !saved || saved->status != 200) {
        return "the record was not saved";
    }
    std::atomic<bool> done = false;
    std::atomic<int> searches = 0;
    std::atomic<int> refused = 0;
    // Guards only the text of the first refusal; the counters are atomic and need no lock.
    std::mutex refusalMutex;
    std::string refusal;
    std::vector<std::jthread> searchers;
    searchers.reserve(kSearchers);
    for (int i = 0; i < kSearchers; ++i) {
        // The sign-in runs on the calling thread, before its searcher starts, so each searcher
        // begins at once with an account of its own.
        searchers.emplace_back([&, token = SignIn(port)] {
            while (!done) {
                const auto answer = Ask(port, {"guild.search", {{"limit", 20}}, token});
                if (answer && answer->status == 200) {
                    ++searches;
                    continue;
                }
                ++refused;
                const std::scoped_lock lock(refusalMutex);
                if (refusal.empty()) {
                    refusal = answer ? answer->body.dump() : "no answer";
                }
            }
        });
    }
    std::vector<double> loads;
    int failed = 0;
    for (int i = 0; i < kLoads; ++i) {
        const Clock::time_point start = Clock::now();
        const auto answer = Ask(port, {"storage.read", {{"key", "Data"}}, player});
        // The time is taken for refused loads too; those are counted separately and fail the round
        // in any case.
        loads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        failed += answer && answer->status == 200 ? 0 : 1;
        std::this_thread::sleep_for(20ms);
    }
    // Must be set before the threads are joined by the clear, because each of them searches until
    // it sees this.
    done = true;
    searchers.clear();
    std::ranges::sort(loads);
    // With 100 loads the index is 100 * 99 / 100 = 99, the last one after sorting, so here the
    // figure is the slowest load.
    const double p99 = loads[loads.size() * 99 / 100];
    std::cerr << fmt::format("searches {} refused {} record_load_p99_ms {:.3g}\n", searches.load(),
                             refused.load(), p99);
    // A single refused search or load fails the round, however quick the others were.
    if (refused > 0 || failed > 0 || p99 > kLongestLoadMs) {
        // The answer says only that the service was not available; the server's log says why.
        const std::optional<std::string> trouble = server.Trouble();
        return fmt::format(
            "with {} searching, {} searches ({}) and {} loads were refused, and a load took {:.0f} ms{}",
            kSearchers, refused.load(), refusal.empty() ? "none" : refusal, failed, p99,
            trouble ? "; the server logged:\n" + *trouble : "");
    }
    return server.StopCleanly();
}

// The system gives the resident size in kB, so "VmRSS: 524288 kB" gives 524288 / 1024 = 512. A
// process that is gone has no such line and gives 0, which cannot raise a maximum.
double ResidentMiB(pid_t pid) {
    std::ifstream status(fmt::format("/proc/{}/status", pid));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stod(line.substr(6)) / 1024;
        }
    }
    return 0;
}

// Loads the server from two sides at once, with bodies that never end and with costly sign-ups,
// and checks that it still answers a trivial call in time and stays within its memory bound.
std::optional<std::string> HeldBodiesAndSignUpsOnce(const fs::path& program, std::int64_t seed) {
    constexpr int kHolders = 300;
    constexpr int kSignUps = 64;
    // 300 bodies of this size are 1200000000 bytes, about 1144 MiB. A server that kept them all in
    // memory would by that alone exceed the bound of 1024.
    constexpr std::size_t kBody = 4'000'000;
    const Folder folder("load");
    const int port = FreePort();
    Server server(program, folder.path() / "backend.sqlite", port, folder.path() / "server.log");
    Random random(seed);
    std::atomic<bool> done = false;
    std::atomic<double> most = 0;
    // Samples the memory every 5 ms. It is the only writer of the maximum, so reading and then
    // storing it loses no update. The process id is copied, which keeps this thread away from the
    // Process object.
    std::jthread watch([&, pid = server.process().pid()] {
        while (!done) {
            most = std::max(most.load(), ResidentMiB(pid));
            std::this_thread::sleep_for(5ms);
        }
    });
    // Connections that send almost all of a 4 MB body, and never the rest.
    std::vector<int> holders;
    // Falls 1 to 4095 bytes short of the promised length, so no request is ever complete. All
    // connections send from this one text.
    const std::string filler(kBody - static_cast<std::size_t>(random.Range(1, 4096)), 'x');
    for (int i = 0; i < kHolders; ++i) {
        const int file = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{AF_INET, htons(static_cast<std::uint16_t>(port)), {inet_addr("127.0.0.1")}, {}};
        // A connection that the server does not take is left out; the round goes on with those it
        // did take.
        if (connect(file, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(file);
            continue;
        }
        // Noted before anything is sent, so that it is closed at the end even when the server cuts
        // the sending short.
        holders.push_back(file);
        const std::string head = fmt::format(
            "POST /v1/storage.write HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: {}\r\n\r\n", kBody);
        for (const std::string* part : {&head, &filler}) {
            for (std::size_t sent = 0; sent < part->size();) {
                const ssize_t count = ::send(file, part->data() + sent, part->size() - sent, MSG_NOSIGNAL);
                if (count <= 0) {
                    break;
                }
                sent += static_cast<std::size_t>(count);
            }
        }
    }
    // Meanwhile players sign up all at once, each a passphrase hash of 64 MiB.
    std::vector<std::future<std::optional<Answer>>> signUps;
    signUps.reserve(kSignUps);
    for (int i = 0; i < kSignUps; ++i) {
        // Asks for a thread for each sign-up. Under the default policy they might be put off and
        // run one after the other when their results are fetched.
        signUps.push_back(std::async(std::launch::async, [port, i, seed] {
            return Parse(Send(port, Request({"identity.register",
                                             {{"name", fmt::format("Soak {} {}", seed, i)},
                                              {"passphrase", "correct horse battery"}}}))
                             .bytes);
        }));
    }
    // Asked after the sign-ups were launched and before their answers are collected, so that the
    // time is measured while they are under way.
    const Clock::time_point asked = Clock::now();
    const auto time = Ask(port, {"time", Json::object()});
    const double timeMs = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
    int registered = 0;
    int busy = 0;
    for (auto& signUp : signUps) {
        const auto answer = signUp.get();
        registered += answer && answer->status == 200 ? 1 : 0;
        busy += ErrorCode(answer) == backend::errors::kUnavailable.code ? 1 : 0;
    }
    // Closed only now, so that the held bodies weigh on the server until the last sign-up is
    // answered.
    for (const int file : holders) {
        close(file);
    }
    done = true;
    // Joined before the maximum is read, and before the server whose id it watches is stopped.
    watch.join();
    std::cerr << fmt::format("resident_mib {:.0f} time_ms {:.0f} registered {} busy {}\n", most.load(),
                             timeMs, registered, busy);
    if (!time || time->status != 200 || timeMs > kLongestTimeMs) {
        return fmt::format("the time of day took {:.0f} ms beside held bodies and sign-ups", timeMs);
    }
    // Each sign-up must either succeed or be told that the service is unavailable. 40 and 24 make
    // 64 and pass; 40 and 23 mean that one was lost; 0 and 64 fail because nobody got in.
    if (registered == 0 || registered + busy != kSignUps) {
        return fmt::format("of {} sign-ups {} succeeded and {} were told to try again", kSignUps, registered,
                           busy);
    }
    if (most > kResidentBoundMiB) {
        return fmt::format("the server took {:.0f} MiB, over its bound of {:.0f}", most.load(),
                           kResidentBoundMiB);
    }
    return server.StopCleanly();
}

// A round that cannot even be set up has failed too.
std::optional<std::string> Guarded(const std::function<std::optional<std::string>()>& round) {
    // By the time the text is returned, the round's own objects are gone: its processes have been
    // killed and its folder deleted.
    try {
        return round();
    } catch (const std::exception& error) {
        return error.what();
    }
}

}  // namespace

// Like the entry points below, gives nothing for a round that passed and a text for one that
// failed. The same seed makes the same choices again, though the timing of the processes may
// differ.
std::optional<std::string> KillGameAndServer(const fs::path& program, std::int64_t seed) {
    return Guarded([&] { return KillGameAndServerOnce(program, seed); });
}

std::optional<std::string> SpoilRequests(const fs::path& program, std::int64_t seed) {
    return Guarded([&] { return SpoilRequestsOnce(program, seed); });
}

std::optional<std::string> LookAlikeNames(const fs::path& program, std::int64_t seed) {
    return Guarded([&] { return LookAlikeNamesOnce(program, seed); });
}

std::optional<std::string> DamageAfterOpening(const fs::path& program, std::int64_t seed) {
    return Guarded([&] { return DamageAfterOpeningOnce(program, seed); });
}

std::optional<std::string> SearchesUnderLoad(const fs::path& program, std::int64_t seed) {
    return Guarded([&] { return SearchesUnderLoadOnce(program, seed); });
}

std::optional<std::string> HeldBodiesAndSignUps(const fs::path& program, std::int64_t seed) {
    return Guarded([&] { return HeldBodiesAndSignUpsOnce(program, seed); });
}

}  // namespace soak
