#include "backend/live/hub.h"

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace backend::live {
namespace {

constexpr auto kLookEvery = std::chrono::seconds(1);

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

}  // namespace

struct Hub::State {
    std::string database;
    std::string ownAddress;
    Log log;
    // The lock is the database's, so servers of different databases in one cluster never share one.
    long long key = static_cast<long long>(std::hash<std::string>{}("gladeward live rooms " + database) >> 1);

    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool keeper = false;
    std::string elsewhere;
    PGconn* connection = nullptr;

    ~State() {
        if (connection != nullptr) {
            PQfinish(connection);
        }
    }

    Result Run(const char* sql, std::initializer_list<std::string> parameters = {}) {
        std::vector<const char*> values;
        for (const std::string& parameter : parameters) {
            values.push_back(parameter.c_str());
        }
        return {PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr, values.data(),
                             nullptr, nullptr, 0),
                PQclear};
    }

    bool Connect() {
        if (connection != nullptr && PQstatus(connection) == CONNECTION_OK) {
            return true;
        }
        if (connection != nullptr) {
            PQfinish(connection);
        }
        connection = PQconnectdb(database.c_str());
        // The database's notices, such as that the table exists already, are nothing to report.
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
        if (PQstatus(connection) != CONNECTION_OK) {
            Report(std::string("the co-op rooms cannot reach the database: ") + PQerrorMessage(connection));
            const std::scoped_lock lock(mutex);
            keeper = false;
            return false;
        }
        const Result made =
            Run("CREATE TABLE IF NOT EXISTS live_keeper (id INTEGER PRIMARY KEY, address TEXT NOT NULL)");
        return PQresultStatus(made.get()) == PGRES_COMMAND_OK;
    }

    // Takes the lock when it is free, and otherwise learns who has it.
    void Look() {
        if (!Connect()) {
            const std::scoped_lock lock(mutex);
            elsewhere.clear();
            return;
        }
        if (!keeper) {
            const Result taken = Run("SELECT pg_try_advisory_lock($1::bigint)", {std::to_string(key)});
            if (PQresultStatus(taken.get()) == PGRES_TUPLES_OK && PQgetvalue(taken.get(), 0, 0)[0] == 't') {
                const std::scoped_lock lock(mutex);
                keeper = true;
                Run("INSERT INTO live_keeper VALUES (1, $1) ON CONFLICT (id) DO UPDATE SET address = $1",
                    {ownAddress});
            }
        }
        std::string found;
        if (!keeper) {
            const Result address = Run("SELECT address FROM live_keeper WHERE id = 1");
            if (PQresultStatus(address.get()) == PGRES_TUPLES_OK && PQntuples(address.get()) == 1) {
                found = PQgetvalue(address.get(), 0, 0);
            }
        }
        const std::scoped_lock lock(mutex);
        elsewhere = found == ownAddress ? "" : found;
    }

    void Report(const std::string& message) const {
        if (log) {
            log(message);
        }
    }
};

Hub::Hub(std::string database, std::string ownAddress, Log log) : state_(std::make_shared<State>()) {
    state_->database = std::move(database);
    state_->ownAddress = std::move(ownAddress);
    state_->log = std::move(log);
    state_->Look();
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
