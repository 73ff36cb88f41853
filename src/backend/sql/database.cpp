#include "backend/sql/database.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <unordered_map>

#include "backend/sql/schema.h"

namespace backend {
namespace {

using namespace std::chrono_literals;

// How long a transaction keeps trying while others are in its way.
constexpr auto kPatience = 4s;
constexpr std::uint32_t kLongestPauseMs = 50;
// Writers committed together at most, so that the first of them does not wait long for the last.
constexpr std::ptrdiff_t kLargestGroup = 32;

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

std::exception_ptr Converted(const soci::soci_error& error) {
    try {
        Rethrow(error);
    } catch (...) {
        return std::current_exception();
    }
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

// The library's own handle of a SQLite connection. The library does not publish its backend's type
// information, which the undefined-behaviour checks would look up for the cast.
__attribute__((no_sanitize("vptr"))) sqlite_api::sqlite3* FileOf(soci::session& session) {
    return static_cast<soci::sqlite3_session_backend*>(session.get_backend())->conn_;
}

// The same for a PostgreSQL connection.
__attribute__((no_sanitize("vptr"))) PGconn* LinkOf(soci::session& session) {
    return static_cast<soci::postgresql_session_backend*>(session.get_backend())->conn_;
}

}  // namespace

struct Connection {
    explicit Connection(std::unique_ptr<soci::session> opened, bool sqlite)
        : session(std::move(opened)),
          file(sqlite ? FileOf(*session) : nullptr),
          link(sqlite ? nullptr : LinkOf(*session)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (const auto& [text, statement] : prepared) {
            sqlite_api::sqlite3_finalize(statement);
        }
    }

    std::unique_ptr<soci::session> session;
    // On SQLite each statement is prepared once for the connection's life. A statement's text is a literal,
    // so its address names it.
    sqlite_api::sqlite3* const file;
    std::unordered_map<const char*, sqlite_api::sqlite3_stmt*> prepared;
    // So is each on PostgreSQL, under a name of its own, which spares the server parsing and planning it
    // at each use: most statements are lookups by a key, for which that is most of their cost.
    PGconn* const link;
    std::unordered_map<const char*, std::string> named;
    // The writes that go with the commit: each statement's name and its parameters.
    std::vector<std::pair<const std::string*, std::vector<std::string>>> deferred;
};

namespace {

[[noreturn]] void ThrowSqlite(sqlite_api::sqlite3* file, int result) {
    throw soci::sqlite3_soci_error(sqlite_api::sqlite3_errmsg(file), result);
}

// Leaves a kept statement ready for its next use, however this one ends.
class Reset {
public:
    explicit Reset(sqlite_api::sqlite3_stmt* statement) : statement_(statement) {}
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;
    ~Reset() {
        sqlite_api::sqlite3_reset(statement_);
        sqlite_api::sqlite3_clear_bindings(statement_);
    }

private:
    sqlite_api::sqlite3_stmt* statement_;
};

sqlite_api::sqlite3_stmt* Prepared(Connection& connection, std::string_view text) {
    const auto found = connection.prepared.find(text.data());
    if (found != connection.prepared.end()) {
        return found->second;
    }
    sqlite_api::sqlite3_stmt* statement = nullptr;
    const int result =
        sqlite_api::sqlite3_prepare_v3(connection.file, text.data(), static_cast<int>(text.size()),
                                       SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (result != SQLITE_OK) {
        sqlite_api::sqlite3_finalize(statement);
        ThrowSqlite(connection.file, result);
    }
    connection.prepared.emplace(text.data(), statement);
    return statement;
}

}  // namespace

namespace {

// PostgreSQL numbers its parameters.
std::string NumberParameters(std::string_view statement) {
    std::string numbered;
    int count = 0;
    for (const char letter : statement) {
        numbered += letter == '?' ? fmt::format("${}", ++count) : std::string(1, letter);
    }
    return numbered;
}

// Only these can be prepared; the statements that make and change tables run once or twice in a database's
// life.
bool Preparable(std::string_view statement) {
    const auto start = statement.find_first_not_of(" \n");
    const std::string_view verb = statement.substr(start == std::string_view::npos ? 0 : start, 6);
    return verb.starts_with("SELECT") || verb.starts_with("INSERT") || verb.starts_with("UPDATE") ||
           verb.starts_with("DELETE") || verb.starts_with("WITH ");
}

struct ClearResult {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PostgresResult = std::unique_ptr<PGresult, ClearResult>;

// As the library reports a failure, with its code, so that collisions are told apart alike. Only the first
// line of the message: the detail that follows can repeat a statement's parameters.
PostgresResult Checked(PGconn* link, PGresult* raw) {
    PostgresResult result(raw);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        return result;
    }
    const char* const primary = result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* const state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    throw soci::postgresql_soci_error(primary != nullptr ? primary : PQerrorMessage(link),
                                      state != nullptr ? state : "08006");
}

}  // namespace

bool Sql::postgres() const {
    return connection_.file == nullptr;
}

Sql::Result Sql::Run(Statement statement, const std::vector<Value>& parameters, std::size_t columns) {
    if (connection_.file == nullptr) {
        return Preparable(statement.text) ? RunPrepared(statement, parameters, columns)
                                          : RunGeneral(statement, parameters, columns);
    }
    sqlite_api::sqlite3* const file = connection_.file;
    sqlite_api::sqlite3_stmt* const prepared = Prepared(connection_, statement.text);
    const Reset reset(prepared);
    for (int at = 1; const Value& parameter : parameters) {
        const int result = std::visit(
            [&](const auto& value) {
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, long long>) {
                    return sqlite_api::sqlite3_bind_int64(prepared, at, value);
                } else {
                    // The text outlives the statement's run, so it need not be copied.
                    return sqlite_api::sqlite3_bind_text64(prepared, at, value.data(), value.size(),
                                                           SQLITE_STATIC, SQLITE_UTF8);
                }
            },
            parameter);
        if (result != SQLITE_OK) {
            ThrowSqlite(file, result);
        }
        ++at;
    }
    Result result;
    for (;;) {
        const int stepped = sqlite_api::sqlite3_step(prepared);
        if (stepped == SQLITE_DONE) {
            break;
        }
        if (stepped != SQLITE_ROW) {
            ThrowSqlite(file, stepped);
        }
        std::vector<std::string>& cells = result.rows.emplace_back(columns);
        for (std::size_t column = 0; column < columns; ++column) {
            const int index = static_cast<int>(column);
            const auto* text = sqlite_api::sqlite3_column_text(prepared, index);
            if (text == nullptr) {
                throw soci::soci_error("Null value fetched and no indicator defined.");
            }
            cells[column].assign(reinterpret_cast<const char*>(text),
                                 static_cast<std::size_t>(sqlite_api::sqlite3_column_bytes(prepared, index)));
        }
    }
    if (columns == 0) {
        result.changed = sqlite_api::sqlite3_changes64(file);
        result.rows.clear();
    }
    return result;
}

namespace {

const std::string& NameOf(Connection& connection, Statement statement) {
    auto named = connection.named.find(statement.text.data());
    if (named == connection.named.end()) {
        std::string name = fmt::format("s{}", connection.named.size() + 1);
        Checked(connection.link, PQprepare(connection.link, name.c_str(),
                                           NumberParameters(statement.text).c_str(), 0, nullptr));
        named = connection.named.emplace(statement.text.data(), std::move(name)).first;
    }
    return named->second;
}

std::vector<const char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<const char*> values;
    values.reserve(texts.size());
    for (const std::string& text : texts) {
        values.push_back(text.c_str());
    }
    return values;
}

// Sends the deferred writes and the commit together, and reads their results: the first failure is thrown,
// once the connection is out of that mode again.
void CommitWithDeferred(Connection& connection) {
    PGconn* const link = connection.link;
    const auto deferred = std::exchange(connection.deferred, {});
    if (PQenterPipelineMode(link) != 1) {
        Checked(link, nullptr);
    }
    bool sent = true;
    for (const auto& [name, texts] : deferred) {
        const std::vector<const char*> values = Pointers(texts);
        sent = sent && PQsendQueryPrepared(link, name->c_str(), static_cast<int>(values.size()),
                                           values.data(), nullptr, nullptr, 0) == 1;
    }
    sent = sent && PQsendQueryParams(link, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    sent = sent && PQpipelineSync(link) == 1;
    std::exception_ptr failure;
    // Each statement's result is followed by a null, and the last by the sync's.
    for (std::size_t at = 0; sent && at <= deferred.size(); ++at) {
        PostgresResult result(PQgetResult(link));
        if (!result) {
            sent = false;
            break;
        }
        if (PQresultStatus(result.get()) != PGRES_PIPELINE_ABORTED && !failure) {
            try {
                Checked(link, result.release());
            } catch (const soci::soci_error&) {
                failure = std::current_exception();
            }
        }
        PostgresResult(PQgetResult(link));
    }
    if (sent) {
        PostgresResult(PQgetResult(link));
    }
    if (!sent || PQexitPipelineMode(link) != 1) {
        Checked(link, nullptr);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace

// PostgreSQL is given every parameter as a text, which must end in a null.
std::vector<std::string> Sql::Texts(const std::vector<Value>& parameters) {
    std::vector<std::string> texts;
    texts.reserve(parameters.size());
    for (const Value& parameter : parameters) {
        if (const auto* text = std::get_if<std::string_view>(&parameter)) {
            texts.emplace_back(*text);
        } else {
            texts.push_back(std::to_string(std::get<long long>(parameter)));
        }
    }
    return texts;
}

void Sql::Defer(Statement statement, const std::vector<Value>& parameters) {
    if (connection_.file != nullptr || !Preparable(statement.text)) {
        Run(statement, parameters, 0);
        return;
    }
    connection_.deferred.emplace_back(&NameOf(connection_, statement), Texts(parameters));
}

Sql::Result Sql::RunPrepared(Statement statement, const std::vector<Value>& parameters, std::size_t columns) {
    PGconn* const link = connection_.link;
    const std::string& name = NameOf(connection_, statement);
    const std::vector<std::string> texts = Texts(parameters);
    const std::vector<const char*> values = Pointers(texts);
    const PostgresResult result =
        Checked(link, PQexecPrepared(link, name.c_str(), static_cast<int>(values.size()), values.data(),
                                     nullptr, nullptr, 0));
    Result answer;
    if (columns == 0) {
        answer.changed = std::atoll(PQcmdTuples(result.get()));
        return answer;
    }
    const int rows = PQntuples(result.get());
    answer.rows.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        std::vector<std::string>& cells = answer.rows.emplace_back(columns);
        for (std::size_t column = 0; column < columns; ++column) {
            const int index = static_cast<int>(column);
            if (PQgetisnull(result.get(), row, index) != 0) {
                throw soci::soci_error("Null value fetched and no indicator defined.");
            }
            cells[column].assign(PQgetvalue(result.get(), row, index),
                                 static_cast<std::size_t>(PQgetlength(result.get(), row, index)));
        }
    }
    return answer;
}

// The statements that make and change tables go through the general face.
Sql::Result Sql::RunGeneral(Statement statement, const std::vector<Value>& parameters, std::size_t columns) {
    std::vector<std::string> cells(columns);
    // Bound by address, so they must not move once bound.
    std::vector<std::string> texts;
    std::vector<long long> numbers;
    texts.reserve(parameters.size());
    numbers.reserve(parameters.size());
    soci::statement query(*connection_.session);
    for (std::string& cell : cells) {
        query.exchange(soci::into(cell));
    }
    for (const Value& parameter : parameters) {
        if (const auto* text = std::get_if<std::string_view>(&parameter)) {
            query.exchange(soci::use(texts.emplace_back(*text)));
        } else {
            query.exchange(soci::use(numbers.emplace_back(std::get<long long>(parameter))));
        }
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

struct Database::Gate::Waiter {
    std::condition_variable admitted;
    bool in = false;
};

bool Database::Gate::Enter(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (free_ > 0 && waiting_.empty()) {
        --free_;
        return true;
    }
    Waiter self;
    waiting_.push_back(&self);
    if (!self.admitted.wait_until(lock, deadline, [&self] { return self.in; })) {
        std::erase(waiting_, &self);
        return false;
    }
    return true;
}

// The place passes straight to the first in the queue, so that nobody who arrives meanwhile can take it.
void Database::Gate::Leave() {
    const std::scoped_lock lock(mutex_);
    if (waiting_.empty()) {
        ++free_;
        return;
    }
    Waiter* const next = waiting_.front();
    waiting_.pop_front();
    next->in = true;
    // Under the lock, so that the waiter cannot have gone before it is woken.
    next->admitted.notify_one();
}

// One transaction's work, and how it ended.
struct Database::Member {
    const std::function<void(Sql&)>& work;
    std::exception_ptr failure;
    bool done = false;
};

void Database::Transact(Access access, const std::function<void(Sql&)>& work) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    Member self{work};
    if (postgres_) {
        Run(access, {&self}, deadline);
        return;
    }
    if (access == Access::ReadOwn || access == Access::WriteOwn) {
        access = access == Access::ReadOwn ? Access::Read : Access::Write;
    }
    if (access != Access::Write) {
        // SQLite keeps few marks of where each reader began. Readers beyond them wait for one in its busy
        // handler, which sleeps for milliseconds at a time, so they wait here instead, where the one before
        // wakes them as it ends.
        Gate& gate = access == Access::Browse ? browsers_ : readers_;
        if (!gate.Enter(deadline)) {
            throw std::runtime_error("database: the readers before this one took too long");
        }
        const struct Leave {
            Gate& gate;
            ~Leave() { gate.Leave(); }
        } leave{gate};
        Run(access, {&self}, deadline);
        return;
    }
    // SQLite lets one writer in at a time, and each commit waits for the disk. The writers of this process
    // queue, and whoever finds nobody at the file takes everybody waiting in with it: each of them in a
    // savepoint of its own, all committed together, and each answered only once the commit is on the disk.
    // So a busy server waits for the disk once for many writes. Other processes are waited for as ever.
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&self);
    while (!self.done) {
        if (leading_) {
            if (!queueMoved_.wait_until(lock, deadline, [&] { return self.done || !leading_; })) {
                if (const auto waiting = std::ranges::find(queue_, &self); waiting != queue_.end()) {
                    queue_.erase(waiting);
                    throw std::runtime_error("database: the writers before this one took too long");
                }
                // Taken into a commit that is under way, which ends in its own time.
                queueMoved_.wait(lock, [&] { return self.done; });
            }
            continue;
        }
        leading_ = true;
        const auto taken = queue_.begin() + std::min<std::ptrdiff_t>(std::ssize(queue_), kLargestGroup);
        const std::vector<Member*> group(queue_.begin(), taken);
        queue_.erase(queue_.begin(), taken);
        lock.unlock();
        try {
            Run(access, group, std::chrono::steady_clock::now() + kPatience);
        } catch (...) {
            for (Member* member : group) {
                member->failure = std::current_exception();
            }
        }
        lock.lock();
        for (Member* member : group) {
            member->done = true;
        }
        leading_ = false;
        queueMoved_.notify_all();
    }
    if (self.failure) {
        std::rethrow_exception(self.failure);
    }
}

void Database::Run(Access access, const std::vector<Member*>& members,
                   std::chrono::steady_clock::time_point deadline) {
    const char* const sqliteBegin = access == Access::Write ? "BEGIN IMMEDIATE" : "BEGIN";
    const bool ownRows = access == Access::ReadOwn || access == Access::WriteOwn;
    const char* const postgresBegin =
        ownRows ? "BEGIN ISOLATION LEVEL READ COMMITTED" : "BEGIN ISOLATION LEVEL SERIALIZABLE";
    const bool grouped = members.size() > 1;
    for (std::uint32_t attempt = 1;; ++attempt) {
        std::unique_ptr<Connection> connection = TakeIdle();
        const bool reused = connection != nullptr;
        bool begun = false;
        try {
            if (!reused) {
                connection = Connect();
            }
            connection->deferred.clear();
            soci::session& session = *connection->session;
            session << (postgres_ ? postgresBegin : sqliteBegin);
            begun = true;
            Sql sql(*connection);
            for (Member* member : members) {
                member->failure = nullptr;
                if (!grouped) {
                    member->work(sql);
                    continue;
                }
                // A member that fails takes back only what it did itself.
                sql.Execute("SAVEPOINT member");
                try {
                    member->work(sql);
                } catch (const soci::soci_error& error) {
                    if (IsCollision(error)) {
                        throw;
                    }
                    member->failure = Converted(error);
                    sql.Execute("ROLLBACK TO member");
                } catch (...) {
                    member->failure = std::current_exception();
                    sql.Execute("ROLLBACK TO member");
                }
                sql.Execute("RELEASE member");
            }
            if (connection->deferred.empty()) {
                session << "COMMIT";
            } else {
                CommitWithDeferred(*connection);
            }
            PutBack(std::move(connection));
            return;
        } catch (const soci::soci_error& error) {
            if (begun && RollBack(*connection->session)) {
                PutBack(std::move(connection));
            }
            // An idle connection may have outlived a restart of the database.
            const bool stale = reused && !begun;
            if (!(stale || IsCollision(error)) || std::chrono::steady_clock::now() > deadline) {
                Rethrow(error);
            }
            if (!stale) {
                collisions_.fetch_add(1, std::memory_order_relaxed);
            }
        } catch (...) {
            if (begun && RollBack(*connection->session)) {
                PutBack(std::move(connection));
            }
            throw;
        }
        const std::uint32_t pause = randombytes_uniform(std::min(attempt * 4, kLongestPauseMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}

std::unique_ptr<Connection> Database::Connect() const {
    const auto patience = std::chrono::milliseconds(kPatience).count();
    if (postgres_) {
        auto session = std::make_unique<soci::session>(*soci::factory_postgresql(), location_);
        *session << "SET client_min_messages = error";
        *session << "SET client_encoding = 'UTF8'";
        *session << "SET statement_timeout = " << patience;
        return std::make_unique<Connection>(std::move(session), false);
    }
    const std::string options = fmt::format("db=\"{}\"", location_);
    auto session = std::make_unique<soci::session>(*soci::factory_sqlite3(), options);
    *session << "PRAGMA busy_timeout = " << patience;
    *session << "PRAGMA journal_mode = WAL";
    *session << "PRAGMA synchronous = FULL";
    *session << "PRAGMA foreign_keys = ON";
    return std::make_unique<Connection>(std::move(session), true);
}

std::unique_ptr<Connection> Database::TakeIdle() {
    const std::scoped_lock lock(mutex_);
    if (idle_.empty()) {
        return nullptr;
    }
    std::unique_ptr<Connection> connection = std::move(idle_.back());
    idle_.pop_back();
    return connection;
}

void Database::PutBack(std::unique_ptr<Connection> connection) {
    const std::scoped_lock lock(mutex_);
    idle_.push_back(std::move(connection));
}

void Database::Migrate() {
    // Servers that start together take turns. The lock is taken in a transaction of its own, so that the
    // migration sees everything that the server before it did.
    std::unique_ptr<Connection> turn;
    if (postgres_) {
        try {
            turn = Connect();
            *turn->session << "SELECT pg_advisory_lock(hashtext('gladeward schema'))";
        } catch (const soci::soci_error& error) {
            Rethrow(error);
        }
    }
    Transact(Access::Write, ApplyMigrations);
}

}  // namespace backend
