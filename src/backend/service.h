#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/protocol.h"
#include "backend/rules/chat_limits.h"

namespace backend {

class Arguments;
class Database;
class TokenVerifier;

// Accounts, storage, leaderboards, guilds, mail and configuration, for the game's own process and for the
// server alike. It keeps nothing outside the database, and any number of threads may call it.
class Service {
public:
    struct Options {
        // A SQLite file's path or a "postgresql://" address.
        std::string database;
        Clock clock = SystemTime;
        // Hears of faults that are no caller's doing. Never given a token or an argument.
        std::function<void(const std::string&)> reportFault = {};
        // Checks providers' tokens; the game's own sign-in when empty.
        std::shared_ptr<const TokenVerifier> verifier = {};
        // New accounts and identities that one address may make in an hour; 0 for any number. Requests
        // without an address, as in the game's own process, are never counted.
        int signUpsPerHour = 0;
        // The clock to the millisecond, for the limits that count shorter spans; the system's when empty.
        std::function<std::chrono::sys_time<std::chrono::milliseconds>()> preciseClock = {};
        chat::Limits chat = {};
        // The key that the operator's calls over the network ("admin.*") must give; with none, there are
        // none.
        std::string adminKey = {};
    };

    // Throws when the database cannot be opened: DamagedDatabase when the file itself is at fault.
    explicit Service(Options options);
    ~Service();

    // Never throws. A success is on disk by the time it is answered.
    Response Handle(const Request& request);

    // Why the database does not answer as it should: it is damaged, locked or out of reach. Empty while it
    // answers.
    std::string Trouble();
    bool IsHealthy() { return Trouble().empty(); }
    // Whether a call has found the file damaged since the service opened it. Nothing it holds can be trusted
    // then: the file is for setting aside.
    bool IsDamaged() const { return damaged_; }

    // The account whose active session this access token belongs to; nothing for an unknown, expired or
    // replaced one. The live link proves who is talking with it.
    std::optional<std::string> AccountOf(std::string_view accessToken);
    struct LiveCaller {
        std::string account;
        std::string session;
    };
    // The same, with the session, whose end ends the link.
    std::optional<LiveCaller> LiveCallerOf(std::string_view accessToken);
    // Of these sessions, those that may still act. Throws when the database cannot tell.
    std::vector<std::string> StillActive(const std::vector<std::string>& sessionIds);

    // The operator's side. Each throws std::invalid_argument when it is given nonsense.
    void SetConfig(std::string_view key, std::string_view value);
    void Block(std::string_view userId, std::string_view reason);
    void Unblock(std::string_view userId);
    // Gives `to` a copy of everything that `from` has stored, as a developer copies a record between players.
    void CopyRecord(std::string_view from, std::string_view to);
    // Mail of the operator's, which only the operator may send to a player.
    void SendMail(std::string_view userId, std::string_view itemCode, int count, std::string_view title,
                  int days);
    // Shows the text to everyone on the chat channel, as a notice of the service.
    void PostChatNotice(std::string_view channel, std::string_view text);

    // Transactions run again after colliding with another, since the service started.
    std::int64_t collisions() const;

    // Where its database is: a SQLite file's path or a "postgresql://" address.
    const std::string& database() const { return options_.database; }

    // What chat.read answers, for the server's own pushing of the chat. Throws when the database fails.
    std::string ReadChat(std::string_view channel, std::optional<std::int64_t> after);
    // Called after each chat line that this service has committed, on the thread that committed it. Set
    // before the first call.
    void OnChatWritten(std::function<void()> written) { chatWritten_ = std::move(written); }

private:
    Response Dispatch(const Request& request);
    // Whether the table of tokens fails its check. On SQLite only, and at most once a second.
    bool TokensDamaged();
    void RequireAdministrator(const Arguments& arguments) const;
    void ReportFault(const std::string& message) const;

    Options options_;
    std::unique_ptr<Database> database_;
    std::function<void()> chatWritten_;
    std::atomic<bool> damaged_ = false;
    static constexpr std::chrono::seconds kCheckEvery{1};
    std::mutex checkMutex_;
    std::chrono::steady_clock::time_point lastCheck_;
};

}  // namespace backend
