/*
 * Runs the game's server, or carries out one administrative command on its database, from one set
 * of arguments. Parse sorts the arguments into settings and leftover words; with no words Serve
 * runs until a stop signal, and with words Administer opens the database, makes one call and
 * returns. Malformed values throw wherever they are read, and main reports them, while words that
 * form no known command print the usage.
 */
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend/http/http_server.h"
#include "backend/service.h"

namespace {

constexpr const char* kUsage = R"(usage: gladeward-server [--listen ADDRESS:PORT] [--database WHERE]
       gladeward-server admin [--database WHERE] COMMAND

  --listen     default 127.0.0.1:8080
  --database   a SQLite file or a postgresql:// address; default $GLADEWARD_DATABASE, else server.sqlite in
               the user's data folder ($XDG_DATA_HOME/gladeward, or ~/.local/share/gladeward)
  --live-address  where players reach this server's co-op rooms, as ws://HOST:PORT/v1/live, when the other
               servers of one PostgreSQL database send them here; default the address listened on
  --max-connections N  connections held open at once; beyond them a newcomer takes the place of the
               one that has waited longest for a request (default 900)
  --body-budget-mib N  MiB of request bodies arriving or waiting for a worker at once (default 64)
  --request-seconds N  for a whole request to arrive, and for its answer to be taken (default 15)
  --sign-ups-per-hour N  new accounts and sign-in names that one address may make in an hour (default 200)
  --address-header NAME  behind a proxy, the header that names the client's address, as X-Forwarded-For
  --chat-lines-per-minute N  chat lines that one account may send in a minute, in bursts of as many
               (default 30)
  --chat-leeway-ms N  how much longer than measured the gaps between an account's typed chat lines are
               taken, as lines reach the server closer together than they were typed (default 250)
  --chat-links-per-account N  chat links that one account holds at once; a newer one past them is closed
               (default 4)
  --chat-links N  chat links in all (default 20000)
  --chat-queued-lines N  chat lines waiting for a device that reads slowly, past which its link is let go
               (default 2000)
  --chat-frame-bytes N  the longest frame that a chat link takes; a longer one closes it (default 1024)
  --admin-key-file FILE  takes the operator's calls over the network (admin.copyRecord) from whoever gives
               the key that is the file's first line; without it, the server takes none

co-op limits (docs/server.md):
  --live-links N                    live links in all; default 5000
  --live-links-per-address N        of the accounts behind one address; default 256
  --live-links-per-account N        default 2
  --live-failed-joins-per-account N/SECONDS
                                    room codes tried in vain: N at once, one more back every SECONDS;
                                    default 10/60
  --live-failed-joins-per-address N/SECONDS   default 100/30
  --live-queued-bytes N             bytes waiting for slow links, in all; default 33554432 (32 MiB)
  --live-queued-bytes-per-link N    default 2097152 (2 MiB)
  --live-log-every SECONDS          a link's dropped frames are summed up at most this often; default 60
  --live-lease SECONDS              of the servers of one PostgreSQL database, one that stops renewing its
                                    word (as when it is killed) has its waiting players and room codes
                                    given to the others after this long; default 5

admin commands:
  config                  show the remote configuration
  config KEY VALUE        set one of its values
  block USER_ID REASON    keep an account out; the player is shown the reason
  unblock USER_ID
  notice TEXT             tell everyone in the public chat
  copy-record FROM_USER TO_USER   give a player a copy of another's stored record
  mail USER_ID ITEM_CODE COUNT TITLE [DAYS]
                          send a player a mail of COUNT of one item, kept for DAYS (default 10)
)";

// For words that form no command. A bad option value throws instead and ends in EXIT_FAILURE, so a
// script can tell the two apart.
constexpr int kExitUsage = 2;
constexpr int kMailDays = 10;
// A school or an office may sign up a class at once behind one address.
constexpr int kSignUpsPerHour = 200;
// Compared with std::string::size, so it counts bytes: a first line of 15 is refused, one of 16 is
// taken.
constexpr std::size_t kMinAdminKeyBytes = 16;

// Holds the defaults until Parse overwrites them. Several are taken from a default-made
// HttpServer::Options, so that a default changed there is followed here without a second edit.
struct CommandLine {
    std::string listen = "127.0.0.1:8080";
    std::string database;
    std::string liveAddress;
    backend::live::Limits live;
    int maxConnections = backend::HttpServer::Options{}.maxConnections;
    // The shift by 20 bits turns bytes into whole MiB, dropping any remainder: 67108864 bytes
    // become 64. Serve shifts the other way.
    int bodyBudgetMiB = static_cast<int>(backend::HttpServer::Options{}.maxBodyBytesInFlight >> 20);
    int requestSeconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(backend::HttpServer::Options{}.timeout).count());
    int signUpsPerHour = kSignUpsPerHour;
    std::string addressHeader;
    backend::chat::Limits chat;
    backend::live::ChatFeedLimits chatLinks;
    std::string adminKey;
    // Arguments that were not taken as a flag or its value, in the order given. Whether this is
    // empty decides between serving and administering.
    std::vector<std::string> words;
};

// Takes digits and nothing else. For an unsigned type from_chars accepts no sign and skips no
// blanks, so "-1", "+5", " 5" and an empty text fail at once, "12x" fails because rest stops short
// of the end, and a number too large for the type comes back as an error. Zero passes.
std::size_t Count(const std::string& flag, const std::string& text) {
    std::size_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end) {
        throw std::invalid_argument(flag + " takes a whole number");
    }
    return value;
}

// Splits at the first slash, so "10/60" gives 10 at once and 60 seconds for one more. Both halves
// go through Count, which refuses an empty half as in "/60", and also a second slash, since
// "10/60/5" leaves "60/5" to be read as one number.
backend::live::Allowance AllowanceOf(const std::string& flag, const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) {
        throw std::invalid_argument(flag + " takes N/SECONDS");
    }
    return {static_cast<double>(Count(flag, text.substr(0, slash))),
            std::chrono::seconds(Count(flag, text.substr(slash + 1)))};
}

// A co-op limit, when the flag is one.
bool SetLimit(backend::live::Limits& limits, const std::string& flag, const std::string& value) {
    // The value is parsed after its flag has matched, so a text that is no number throws just for
    // a flag of this chain. With another flag the value is left alone.
    if (flag == "--live-links") {
        limits.links = Count(flag, value);
    } else if (flag == "--live-links-per-address") {
        limits.linksPerAddress = Count(flag, value);
    } else if (flag == "--live-links-per-account") {
        limits.linksPerAccount = Count(flag, value);
    } else if (flag == "--live-failed-joins-per-account") {
        limits.failedJoinsPerAccount = AllowanceOf(flag, value);
    } else if (flag == "--live-failed-joins-per-address") {
        limits.failedJoinsPerAddress = AllowanceOf(flag, value);
    } else if (flag == "--live-queued-bytes") {
        limits.queuedBytes = Count(flag, value);
    } else if (flag == "--live-queued-bytes-per-link") {
        limits.queuedBytesPerLink = Count(flag, value);
    } else if (flag == "--live-log-every") {
        limits.dropReportEvery = std::chrono::seconds(Count(flag, value));
    } else if (flag == "--live-lease") {
        // A lease of 0 is raised to 1 second here, while the other limits keep a 0 as given.
        limits.lease = std::chrono::seconds(std::max<std::size_t>(1, Count(flag, value)));
    } else {
        // Nothing has been changed at this point, and Parse goes on to try its own flags.
        return false;
    }
    return true;
}

// Beside the game's own profile, so that the server's players are kept wherever it is started from.
std::string DefaultDatabase() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative or empty XDG_DATA_HOME counts as not set, as the path must not depend on the
    // working folder. HOME comes next, and the working folder is the last resort. With
    // HOME=/srv/play alone, the result is /srv/play/.local/share/gladeward/server.sqlite.
    std::filesystem::path folder = data && std::filesystem::path(data).is_absolute()
                                       ? std::filesystem::path(data)
                                   : home ? std::filesystem::path(home) / ".local/share"
                                          : std::filesystem::current_path();
    folder /= "gladeward";
    // SQLite creates a missing file but not the folders above it. A folder that already exists is
    // no error; one that cannot be made throws.
    std::filesystem::create_directories(folder);
    return (folder / "server.sqlite").string();
}

// A key in a file of the operator's, so that it shows in no list of processes.
std::string FirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    // A file that cannot be opened, an empty one and a short first line all end in the same
    // message. getline removes just the newline, so blanks in the line are part of the key.
    if (!std::getline(file, line) || line.size() < kMinAdminKeyBytes) {
        throw std::invalid_argument(
            fmt::format("--admin-key-file needs a file whose first line is a key of {} characters or more",
                        kMinAdminKeyBytes));
    }
    return line;
}

// Unlike Count this reads a signed number, so "-5" parses and is then refused by the lower bound.
// The option's name serves the message alone, which is why Administer can pass a phrase such as "a
// mail's count".
int Number(const std::string& option, const std::string& text, int least) {
    int number = 0;
    const char* const end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || rest != end || number < least) {
        throw std::invalid_argument(fmt::format("{} takes a whole number from {}", option, least));
    }
    return number;
}

// Walks the arguments once from left to right, so a flag given twice keeps its later value. A flag
// standing last without a value matches no case and becomes a word: "--listen" alone thus leads to
// Administer, which prints the usage.
CommandLine Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    // Read before the flags, so that --database overrides the environment.
    if (const char* database = std::getenv("GLADEWARD_DATABASE")) {
        line.database = database;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const bool hasValue = i + 1 < arguments.size();
        if (arguments[i] == "--listen" && hasValue) {
            line.listen = arguments[++i];
        } else if (arguments[i] == "--database" && hasValue) {
            line.database = arguments[++i];
        } else if (arguments[i] == "--live-address" && hasValue) {
            line.liveAddress = arguments[++i];
        } else if (hasValue && SetLimit(line.live, arguments[i], arguments[i + 1])) {
            // SetLimit has read the value but cannot move the index, so the value is skipped here.
            ++i;
        } else if (arguments[i] == "--max-connections" && hasValue) {
            // The index moves in a statement of its own: the order in which a call's arguments are
            // evaluated is not fixed, so a ++i inside this call could change which flag the
            // message names.
            line.maxConnections = Number(arguments[i], arguments[i + 1], 1);
            ++i;
        } else if (arguments[i] == "--body-budget-mib" && hasValue) {
            line.bodyBudgetMiB = Number(arguments[i], arguments[i + 1], 1);
            ++i;
        } else if (arguments[i] == "--request-seconds" && hasValue) {
            line.requestSeconds = Number(arguments[i], arguments[i + 1], 1);
            ++i;
        } else if (arguments[i] == "--sign-ups-per-hour" && hasValue) {
            line.signUpsPerHour = Number(arguments[i], arguments[i + 1], 1);
            ++i;
        } else if (arguments[i] == "--address-header" && hasValue) {
            line.addressHeader = arguments[++i];
        } else if (arguments[i] == "--chat-lines-per-minute" && hasValue) {
            line.chat.linesPerMinute = Number(arguments[i], arguments[i + 1], 1);
            ++i;
        } else if (arguments[i] == "--chat-leeway-ms" && hasValue) {
            // Zero is allowed here, and means no leeway on top of what was measured.
            line.chat.leewayMs = Number(arguments[i], arguments[i + 1], 0);
            ++i;
        } else if (arguments[i] == "--chat-links-per-account" && hasValue) {
            line.chatLinks.linksPerAccount = Number(arguments[i], arguments[i + 1], 1);
            ++i;
        } else if (arguments[i] == "--chat-links" && hasValue) {
            line.chatLinks.links = Number(arguments[i], arguments[i + 1], 1);
            ++i;
        } else if (arguments[i] == "--chat-queued-lines" && hasValue) {
            line.chatLinks.outbox = Number(arguments[i], arguments[i + 1], 1);
            ++i;
        } else if (arguments[i] == "--chat-frame-bytes" && hasValue) {
            line.chatLinks.frameBytes = Number(arguments[i], arguments[i + 1], 64);
            ++i;
        } else if (arguments[i] == "--admin-key-file" && hasValue) {
            // The file is read while parsing, so an unusable key stops the program before a
            // database or a port is opened.
            line.adminKey = FirstLine(arguments[++i]);
        } else {
            line.words.push_back(arguments[i]);
        }
    }
    // Covers a variable that is not set, one set to nothing and an empty --database alike. It
    // holds for admin commands too, so that they reach the same default file as the server.
    if (line.database.empty()) {
        line.database = DefaultDatabase();
    }
    return line;
}

// Splits at the last colon, since an IPv6 address has colons of its own: "[::1]:8080" gives the
// address "[::1]" and the port 8080. The port must fill the rest of the text and fit the type of
// the options' field.
backend::HttpServer::Options ListenAt(const std::string& listen) {
    const std::size_t colon = listen.rfind(':');
    backend::HttpServer::Options options{.address = listen.substr(0, colon)};
    const char* const end = listen.data() + listen.size();
    const auto [rest, error] = std::from_chars(listen.data() + colon + 1, end, options.port);
    if (colon == std::string::npos || error != std::errc() || rest != end) {
        throw std::invalid_argument("--listen takes ADDRESS:PORT");
    }
    // Brackets just set an IPv6 address apart from its port, so "[::1]" becomes "::1".
    std::erase_if(options.address, [](char letter) { return letter == '[' || letter == ']'; });
    return options;
}

// The line is put together first and written in one call, so that lines logged from several
// threads do not mix within a line. It goes to stderr, which leaves stdout to the output of
// commands.
void LogLine(const std::string& message) {
    std::fputs(fmt::format("{} {}\n", backend::FormatTime(backend::SystemTime()), message).c_str(), stderr);
}

int Serve(const CommandLine& line) {
    // Blocked before any thread starts, so that only this one ever hears them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection that the other side has closed raises SIGPIPE, which by default ends
    // the process. Ignored, it leaves the write to fail with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    backend::HttpServer::Options options = ListenAt(line.listen);
    options.log = LogLine;
    // The rooms are given the same database as the service below, so the two settings must stay in
    // step.
    options.roomsDatabase = line.database;
    options.liveAddress = line.liveAddress;
    options.live = line.live;
    options.maxConnections = line.maxConnections;
    // Widened before the shift: 2048 MiB is 2147483648 bytes, one more than a 32-bit int can hold.
    options.maxBodyBytesInFlight = static_cast<std::size_t>(line.bodyBudgetMiB) << 20;
    options.timeout = std::chrono::seconds(line.requestSeconds);
    options.addressHeader = line.addressHeader;
    options.chatLinks = line.chatLinks;
    // Declared before the HTTP server that is given it, and so destroyed after it. Swapping the
    // two would break that order at shutdown.
    backend::Service service({.database = line.database,
                              .reportFault = LogLine,
                              .signUpsPerHour = line.signUpsPerHour,
                              .chat = line.chat,
                              .adminKey = line.adminKey});
    const backend::HttpServer server(service, options);
    LogLine(fmt::format("listening on {}:{}", options.address, server.port()));
    int signal = 0;
    // Takes a signal that is already pending as well, so a stop asked for during the start is not
    // lost but acted on here.
    sigwait(&stopSignals, &signal);
    LogLine("stopping");
    return EXIT_SUCCESS;
}

// Compares the words with one command after another and runs the first that fits. The database is
// opened inside the matching branch, so words that fit none open nothing.
int Administer(const CommandLine& line) {
    const std::vector<std::string>& words = line.words;
    const auto is = [&](const char* command, std::size_t values) {
        // Two words, "admin" and the command, come before the values, and the count must match
        // exactly. A notice of two words therefore has to be quoted, as "admin notice hello all"
        // makes four words where three are expected. Testing the size first also keeps the
        // indexing in range.
        return words.size() == values + 2 && words[0] == "admin" && words[1] == command;
    };
    // A text with "://" is taken as a server's address, which the file system cannot look up;
    // anything else must exist as a file already. Each call makes a new Service, which lives until
    // the end of the statement that uses it.
    const auto open = [&] {
        // A mistyped path must not quietly make a new database.
        if (line.database.find("://") == std::string::npos && !std::filesystem::exists(line.database)) {
            throw std::invalid_argument("there is no database " + line.database);
        }
        return backend::Service({.database = line.database, .reportFault = LogLine});
    };
    if (is("config", 0)) {
        // Reading goes through Handle, with an empty JSON object for its arguments, and the
        // answer's status decides the exit status. The body is printed either way, so a refusal
        // can be read too.
        const backend::Response response = open().Handle({.call = "config", .body = "{}"});
        std::puts(response.body.c_str());
        return response.status == backend::kStatusOk ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (is("config", 2)) {
        // This and the branches after it print nothing when they succeed. An exception from the
        // service goes up to main.
        open().SetConfig(words[2], words[3]);
    } else if (is("block", 2)) {
        open().Block(words[2], words[3]);
    } else if (is("unblock", 1)) {
        open().Unblock(words[2]);
    } else if (is("notice", 1)) {
        open().PostChatNotice("CH04", words[2]);
    } else if (is("copy-record", 2)) {
        open().CopyRecord(words[2], words[3]);
    } else if (is("mail", 4) || is("mail", 5)) {
        // The days are optional: with 6 words the mail is kept for kMailDays, with 7 the last word
        // is the number of days. Both numbers must be at least 1, or Number throws before the mail
        // is sent.
        open().SendMail(words[2], words[3], Number("a mail's count", words[4], 1), words[5],
                        words.size() > 6 ? Number("a mail's days", words[6], 1) : kMailDays);
    } else {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const CommandLine line = Parse({argv + 1, argv + argc});
        // Help is given when "--help" is the one leftover word. Flags with values beside it do not
        // matter, while a further word sends both to Administer.
        if (line.words == std::vector<std::string>{"--help"}) {
            std::fputs(kUsage, stdout);
            return EXIT_SUCCESS;
        }
        return line.words.empty() ? Serve(line) : Administer(line);
    } catch (const std::exception& error) {
        fmt::print(stderr, "gladeward-server: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
