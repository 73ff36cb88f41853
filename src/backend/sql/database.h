#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "backend/protocol.h"

namespace backend {

// One connection to the database, with the statements that it keeps ready.
struct Connection;

// The text of a statement, with a '?' for each parameter. Only a literal makes one, so nothing that a
// player sends can ever become SQL.
struct Statement {
    consteval Statement(const char* literal) : text(literal) {}  // NOLINT(google-explicit-constructor)
    std::string_view text;
};

// Runs statements inside one transaction. Parameters and columns are texts, integers or times.
class Sql {
public:
    explicit Sql(Connection& connection) : connection_(connection) {}

    // Where a statement needs words of PostgreSQL's own, such as a row lock.
    bool postgres() const;

    // Returns the number of rows changed.
    template <typename... Parameters>
    std::int64_t Execute(Statement statement, const Parameters&... parameters) {
        return Run(statement, {ToValue(parameters)...}, 0).changed;
    }

    // A write whose outcome nobody reads: it may wait for the commit and go to the database with it, one
    // exchange fewer. Its failure fails the commit.
    template <typename... Parameters>
    void ExecuteWithCommit(Statement statement, const Parameters&... parameters) {
        Defer(statement, {ToValue(parameters)...});
    }

    template <typename... Columns, typename... Parameters>
    std::vector<std::tuple<Columns...>> Rows(Statement statement, const Parameters&... parameters) {
        std::vector<std::tuple<Columns...>> rows;
        for (auto& cells : Run(statement, {ToValue(parameters)...}, sizeof...(Columns)).rows) {
            auto cell = cells.begin();
            rows.push_back(std::tuple<Columns...>{FromText<Columns>(std::move(*cell++))...});
        }
        return rows;
    }

    template <typename... Columns, typename... Parameters>
    std::optional<std::tuple<Columns...>> Row(Statement statement, const Parameters&... parameters) {
        auto rows = Rows<Columns...>(statement, parameters...);
        if (rows.empty()) {
            return std::nullopt;
        }
        return std::move(rows.front());
    }

    template <typename Column, typename... Parameters>
    std::optional<Column> Cell(Statement statement, const Parameters&... parameters) {
        auto row = Row<Column>(statement, parameters...);
        if (!row) {
            return std::nullopt;
        }
        return std::get<0>(std::move(*row));
    }

private:
    // A text parameter is read where it lies, as it outlives the statement.
    using Value = std::variant<long long, std::string_view>;

    struct Result {
        std::vector<std::vector<std::string>> rows;
        std::int64_t changed = 0;
    };

    static Value ToValue(std::string_view text) { return text; }
    static Value ToValue(std::int64_t number) { return number; }
    static Value ToValue(Time time) { return time.time_since_epoch().count(); }

    template <typename Column>
    static Column FromText(std::string text) {
        if constexpr (std::is_same_v<Column, std::string>) {
            return text;
        } else if constexpr (std::is_same_v<Column, Time>) {
            return Time(std::chrono::seconds(std::stoll(text)));
        } else {
            return static_cast<Column>(std::stoll(text));
        }
    }

    Result Run(Statement statement, const std::vector<Value>& parameters, std::size_t columns);
    Result RunPrepared(Statement statement, const std::vector<Value>& parameters, std::size_t columns);
    void Defer(Statement statement, const std::vector<Value>& parameters);
    static std::vector<std::string> Texts(const std::vector<Value>& parameters);
    Result RunGeneral(Statement statement, const std::vector<Value>& parameters, std::size_t columns);

    Connection& connection_;
};

// A SQLite file or a PostgreSQL database behind one face. Transactions behave as if they ran one at a
// time, even across processes, so a rule may simply read, decide and write. Any thread may use it.
class Database {
public:
    // A browse is a read that may take its time, such as a search. Browses have readers of their own, so
    // that loads never wait behind them.
    //
    // A player's call that reads or writes rows of that player's alone, each found by its key, need not be
    // serialisable against everybody else's: on PostgreSQL, where a serialisable transaction locks the index
    // pages that it reads and so collides with any other player whose rows share them, ReadOwn and WriteOwn
    // run at READ COMMITTED. Each statement then sees what was committed before it began, and a WriteOwn
    // must first lock a row that all of its player's writes lock (the caller's session), so that they take
    // turns. On SQLite, which lets one writer in at a time, they are Read and Write.
    enum class Access { Read, Write, Browse, ReadOwn, WriteOwn };

    // `location` is a file's path or a "postgresql://" address. Brings the tables up to date.
    explicit Database(std::string location);
    ~Database();

    // Commits durably when `work` returns, and rolls back when it throws. After a collision with another
    // transaction `work` runs again, so it must have no effect outside the database.
    void Transact(Access access, const std::function<void(Sql&)>& work);

    // How many times a transaction has been run again after a collision, since the database was opened.
    std::int64_t collisions() const { return collisions_.load(std::memory_order_relaxed); }

private:
    struct Member;

    // Runs the members' work in one transaction, again after a collision.
    void Run(Access access, const std::vector<Member*>& members,
             std::chrono::steady_clock::time_point deadline);
    std::unique_ptr<Connection> Connect() const;
    std::unique_ptr<Connection> TakeIdle();
    void PutBack(std::unique_ptr<Connection> connection);
    void Migrate();

    const std::string location_;
    const bool postgres_;
    std::atomic<std::int64_t> collisions_ = 0;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    // The writers that wait to go in together, and whether a group is in.
    std::mutex queueMutex_;
    std::condition_variable queueMoved_;
    std::deque<Member*> queue_;
    bool leading_ = false;
    // Lets so many in at once, in the order they came: a place that comes free goes to the one who has
    // waited longest, never to one who just arrived, so that nobody waits while a crowd goes by.
    class Gate {
    public:
        explicit Gate(int places) : free_(places) {}
        // Whether a place came free before the deadline.
        bool Enter(std::chrono::steady_clock::time_point deadline);
        void Leave();

    private:
        struct Waiter;

        std::mutex mutex_;
        std::deque<Waiter*> waiting_;
        int free_;
    };

    // Readers let in at once: fewer than SQLite keeps marks for, with a group of writers beside them.
    Gate readers_{3};
    Gate browsers_{1};
};

}  // namespace backend
