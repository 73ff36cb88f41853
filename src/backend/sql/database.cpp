#include "backend/sql/database.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "backend/sql/schema.h"

namespace backend {
namespace {

using namespace std::chrono_literals;

// How long a transaction keeps trying while others are in its way.
constexpr auto kPatience = 4s;
constexpr std::uint32_t kLongestPauseMs = 50;

std::string NameParameters(std::string_view statement) {
    std::string named;
    int count = 0;
    for (const char letter : statement) {
        named += letter == '?' ? fmt::format(":p{}", count++) : std::string(1, letter);
    }
    return named;
}

// Whether the transaction only lost a race, and should succeed when run again.
bool IsCollision(const soci::soci_error& error) {
    if (const auto* postgres = dynamic_cast<const soci::postgresql_soci_error*>(&error)) {
        constexpr std::string_view kNotSerializable = "40001";
        constexpr std::string_view kDeadlock = "40P01";
        constexpr std::string_view kDuplicateKey = "23505";
        const std::string state = postgres->sqlstate();
        return state == kNotSerializable || state == kDeadlock || state == kDuplicateKey;
    }
    const auto* sqlite = dynamic_cast<const soci::sqlite3_soci_error*>(&error);
    return sqlite != nullptr && sqlite->result() == SQLITE_BUSY;
}

// The error's full text would repeat the statement's parameters, which belong in no log.
[[noreturn]] void Rethrow(const soci::soci_error& error) {
    const std::string message = "database: " + error.get_error_message();
    const auto* sqlite = dynamic_cast<const soci::sqlite3_soci_error*>(&error);
    if (sqlite != nullptr && (sqlite->result() == SQLITE_CORRUPT || sqlite->result() == SQLITE_NOTADB)) {
        throw DamagedDatabase(message);
    }
    throw std::runtime_error(message);
}

// False when the connection is of no more use.
bool RollBack(soci::session& session) {
    try {
        session << "ROLLBACK";
        return true;
    } catch (const soci::soci_error&) {
        return false;
    }
}

// The file holds every player's data, and SQLite gives its journals the same permissions.
void CreateForOwnerOnly(const std::string& path) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file >= 0) {
        close(file);
    }
}

}  // namespace

Sql::Result Sql::Run(Statement statement, std::vector<Value> parameters, std::size_t columns) {
    std::vector<std::string> cells(columns);
    soci::statement query(session_);
    for (std::string& cell : cells) {
        query.exchange(soci::into(cell));
    }
    for (Value& parameter : parameters) {
        std::visit([&](auto& value) { query.exchange(soci::use(value)); }, parameter);
    }
    query.alloc();
    query.prepare(NameParameters(statement.text), soci::details::st_one_time_query);
    query.define_and_bind();

    Result result;
    for (bool more = query.execute(true); more && columns > 0; more = query.fetch()) {
        result.rows.push_back(cells);
    }
    if (columns == 0) {
        result.changed = query.get_affected_rows();
    }
    return result;
}

Database::Database(std::string location)
    : location_(std::move(location)),
      postgres_(location_.starts_with("postgresql://") || location_.starts_with("postgres://")) {
    if (!postgres_) {
        CreateForOwnerOnly(location_);
    }
    Migrate();
}

Database::~Database() = default;

void Database::Transact(Access access, const std::function<void(Sql&)>& work) {
    const char* const sqliteBegin = access == Access::Write ? "BEGIN IMMEDIATE" : "BEGIN";
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (std::uint32_t attempt = 1;; ++attempt) {
        std::unique_ptr<soci::session> session = TakeIdle();
        const bool reused = session != nullptr;
        bool begun = false;
        try {
            if (!reused) {
                session = Connect();
            }
            *session << (postgres_ ? "BEGIN ISOLATION LEVEL SERIALIZABLE" : sqliteBegin);
            begun = true;
            Sql sql(*session);
            work(sql);
            *session << "COMMIT";
            PutBack(std::move(session));
            return;
        } catch (const soci::soci_error& error) {
            if (begun && RollBack(*session)) {
                PutBack(std::move(session));
            }
            // An idle connection may have outlived a restart of the database.
            const bool stale = reused && !begun;
            if (!(stale || IsCollision(error)) || std::chrono::steady_clock::now() > deadline) {
                Rethrow(error);
            }
        } catch (...) {
            if (begun && RollBack(*session)) {
                PutBack(std::move(session));
            }
            throw;
        }
        const std::uint32_t pause = randombytes_uniform(std::min(attempt * 4, kLongestPauseMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}

std::unique_ptr<soci::session> Database::Connect() const {
    const auto patience = std::chrono::milliseconds(kPatience).count();
    if (postgres_) {
        auto session = std::make_unique<soci::session>(*soci::factory_postgresql(), location_);
        *session << "SET client_min_messages = error";
        *session << "SET client_encoding = 'UTF8'";
        *session << "SET statement_timeout = " << patience;
        return session;
    }
    const std::string options = fmt::format("db=\"{}\"", location_);
    auto session = std::make_unique<soci::session>(*soci::factory_sqlite3(), options);
    *session << "PRAGMA busy_timeout = " << patience;
    *session << "PRAGMA journal_mode = WAL";
    *session << "PRAGMA synchronous = FULL";
    *session << "PRAGMA foreign_keys = ON";
    return session;
}

std::unique_ptr<soci::session> Database::TakeIdle() {
    const std::scoped_lock lock(mutex_);
    if (idle_.empty()) {
        return nullptr;
    }
    std::unique_ptr<soci::session> session = std::move(idle_.back());
    idle_.pop_back();
    return session;
}

void Database::PutBack(std::unique_ptr<soci::session> session) {
    const std::scoped_lock lock(mutex_);
    idle_.push_back(std::move(session));
}

void Database::Migrate() {
    // Servers that start together take turns. The lock is taken in a transaction of its own, so that the
    // migration sees everything that the server before it did.
    std::unique_ptr<soci::session> turn;
    if (postgres_) {
        try {
            turn = Connect();
            *turn << "SELECT pg_advisory_lock(hashtext('gladeward schema'))";
        } catch (const soci::soci_error& error) {
            Rethrow(error);
        }
    }
    Transact(Access::Write, ApplyMigrations);
}

}  // namespace backend
