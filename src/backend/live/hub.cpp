#include "backend/live/hub.h"

#include <libpq-fe.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace backend::live {
namespace {

constexpr auto kLookEvery = std::chrono::seconds(1);

// Both locks are the table's: the servers that name their keeper in one table share them, however each spells
// the database's address, and those of another schema of the same database have locks of their own. The
// keeper holds the first for as long as its connection lasts. The second is held only while a server takes
// the first or reads who holds it, so that nobody reads the table between a new keeper's lock and its
// address.
constexpr const char* kTakeRooms =
    "SELECT pg_try_advisory_lock(hashtext('gladeward live rooms'), 'live_keeper'::regclass::oid::integer)";
constexpr const char* kTakeTurn =
    "SELECT pg_advisory_xact_lock(hashtext('gladeward live turn'), 'live_keeper'::regclass::oid::integer)";
// Writes nothing when the address stands there already.
constexpr const char* kWriteAddress =
    "INSERT INTO live_keeper VALUES (1, $1) ON CONFLICT (id) DO UPDATE SET address = $1 "
    "WHERE live_keeper.address <> $1";
constexpr const char* kReadAddress = "SELECT address FROM live_keeper WHERE id = 1";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

bool Succeeded(const Result& result, ExecStatusType expected) {
    return PQresultStatus(result.get()) == expected;
}

// The database's messages run over several lines.
std::string OneLine(std::string_view message) {
    std::string line;
    for (const char c : message) {
        if (c != '\n' && c != '\t' && c != ' ') {
            line += c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    if (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

bool IsTrue(const Result& result) {
    return Succeeded(result, PGRES_TUPLES_OK) && PQntuples(result.get()) == 1 &&
           std::string_view(PQgetvalue(result.get(), 0, 0)) == "t";
}

}  // namespace

struct Hub::State {
    std::string database;
    std::string ownAddress;
    Log log;
    std::function<void()> lost;

    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool keeper = false;
    std::string elsewhere;

    // Only the one who looks uses these.
    PGconn* connection = nullptr;
    std::string lastFault;

    ~State() { Disconnect(); }

    Result Run(const char* sql, std::initializer_list<std::string> parameters = {}) {
        std::vector<const char*> values;
        for (const std::string& parameter : parameters) {
            values.push_back(parameter.c_str());
        }
        return {PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr, values.data(),
                             nullptr, nullptr, 0),
                PQclear};
    }

    // Ends the session, and with it the lock if it held that.
    void Disconnect() {
        if (connection != nullptr) {
            PQfinish(connection);
            connection = nullptr;
        }
    }

    // A connection on which the table exists. A new one holds no lock yet.
    bool Connect() {
        if (connection != nullptr) {
            return true;
        }
        // A keeper whose machine or network is gone must not hold the lock for the hours that TCP waits by
        // default, nor one cut off from the database believe for as long that it still keeps the rooms. So
        // both ends give up on a silent connection within about ten seconds, this one by these options and
        // the database by the settings of this session. The address comes last, so that what it sets wins.
        const std::array<const char*, 8> keywords = {
            "connect_timeout",  "keepalives",       "keepalives_idle", "keepalives_interval",
            "keepalives_count", "tcp_user_timeout", "dbname",          nullptr};
        const std::array<const char*, 8> values = {"5",    "1", "5", "2", "3", "10000", database.c_str(),
                                                   nullptr};
        connection = PQconnectdbParams(keywords.data(), values.data(), 1);
        // The database's notices, such as that the table exists already, are nothing to report.
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
        if (PQstatus(connection) != CONNECTION_OK) {
            return false;
        }
        const Result watched{PQexec(connection,
                                    "SET tcp_keepalives_idle = 5; SET tcp_keepalives_interval = 2; "
                                    "SET tcp_keepalives_count = 3; SET tcp_user_timeout = 10000"),
                             PQclear};
        if (!Succeeded(watched, PGRES_COMMAND_OK)) {
            return false;
        }
        if (Succeeded(
                Run("CREATE TABLE IF NOT EXISTS live_keeper (id INTEGER PRIMARY KEY, address TEXT NOT NULL)"),
                PGRES_COMMAND_OK)) {
            return true;
        }
        // Servers that start together race to make it: the one that loses finds it made.
        return IsTrue(Run("SELECT to_regclass('live_keeper') IS NOT NULL"));
    }

    // Takes the lock when it is free, and otherwise reads who holds it. False when the database failed.
    bool TakeOrFind(bool& keeps, std::string& found) {
        if (!Succeeded(Run("BEGIN"), PGRES_COMMAND_OK) || !Succeeded(Run(kTakeTurn), PGRES_TUPLES_OK)) {
            return false;
        }
        const Result taken = Run(kTakeRooms);
        if (!Succeeded(taken, PGRES_TUPLES_OK)) {
            return false;
        }
        keeps = IsTrue(taken);
        if (keeps) {
            if (!Succeeded(Run(kWriteAddress, {ownAddress}), PGRES_COMMAND_OK)) {
                return false;
            }
        } else {
            const Result address = Run(kReadAddress);
            if (!Succeeded(address, PGRES_TUPLES_OK)) {
                return false;
            }
            if (PQntuples(address.get()) == 1) {
                found = PQgetvalue(address.get(), 0, 0);
            }
        }
        return Succeeded(Run("COMMIT"), PGRES_COMMAND_OK);
    }

    // Holds on to the rooms, takes them when nobody has them, or learns who has them.
    void Look() {
        const bool kept = keeper;
        bool keeps = false;
        std::string found;
        bool sound = Connect();
        if (sound && kept) {
            // The lock lasts as long as the session: writing the address again shows that both are still
            // there, and mends an address that anyone wrote over.
            sound = keeps = Succeeded(Run(kWriteAddress, {ownAddress}), PGRES_COMMAND_OK);
        } else if (sound) {
            sound = TakeOrFind(keeps, found);
        }
        std::string report;
        if (sound) {
            lastFault.clear();
        } else {
            const std::string fault =
                OneLine(connection != nullptr ? PQerrorMessage(connection) : "out of memory");
            // Said once, rather than every second while the database is away.
            if (fault != lastFault) {
                report = (kept ? "this server lets the co-op rooms go, as it lost the database: "
                               : "the co-op rooms cannot reach the database: ") +
                         fault;
                lastFault = fault;
            }
            Disconnect();
            keeps = false;
            found.clear();
        }
        const std::scoped_lock lock(mutex);
        keeper = keeps;
        elsewhere = keeps || found == ownAddress ? "" : found;
        // Once the hub is gone, its server hears nothing more from it.
        if (stopping) {
            return;
        }
        if (!report.empty() && log) {
            log(report);
        }
        // Another server may hold the lock by now, and so keep rooms of its own.
        if (kept && !keeps && lost) {
            lost();
        }
    }
};

Hub::Hub(std::string database, std::string ownAddress, Log log, std::function<void()> lost)
    : state_(std::make_shared<State>()) {
    state_->database = std::move(database);
    state_->ownAddress = std::move(ownAddress);
    state_->log = std::move(log);
    state_->lost = std::move(lost);
    state_->Look();
    // The thread goes on alone, so that a server that stops never waits for the database; its session, and
    // with it the lock, ends with the look under way.
    std::thread([state = state_] {
        std::unique_lock lock(state->mutex);
        while (!state->wake.wait_for(lock, kLookEvery, [&] { return state->stopping; })) {
            lock.unlock();
            state->Look();
            lock.lock();
        }
    }).detach();
}

Hub::~Hub() {
    {
        const std::scoped_lock lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
}

bool Hub::KeepsRooms() {
    const std::scoped_lock lock(state_->mutex);
    return state_->keeper;
}

std::string Hub::Elsewhere() {
    const std::scoped_lock lock(state_->mutex);
    return state_->elsewhere;
}

}  // namespace backend::live
