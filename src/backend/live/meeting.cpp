#include "backend/live/meeting.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "backend/live/rooms.h"
#include "backend/secrets.h"

namespace backend::live {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The database's clock, in milliseconds, so that servers whose clocks differ a little still agree on leases.
#define LIVE_NOW "(extract(epoch FROM now()) * 1000)::bigint"

// A player sent to another server's room has so long to arrive there, before the room is offered again.
constexpr long long kPromiseMs = 10000;

// Nobody is sent to a server that has not renewed its lease for so long, whatever the lease says: a server
// that was killed a moment ago must not get a newcomer who would find nobody there.
#define LIVE_FRESH(server) "(" server ".renewed_at > " LIVE_NOW " - 2500)"

// Rows of a server whose lease holds.
#define LIVE_ALIVE(instance) \
    "EXISTS (SELECT 1 FROM live_servers s WHERE s.instance = " instance " AND s.lease_until > " LIVE_NOW ")"

constexpr const char* kRenew =
    "INSERT INTO live_servers VALUES ($1, $2, " LIVE_NOW " + $3::bigint, " LIVE_NOW
    ") ON CONFLICT (instance) DO UPDATE SET address = EXCLUDED.address, lease_until = EXCLUDED.lease_until, "
    "renewed_at = EXCLUDED.renewed_at";
constexpr const char* kClearWaiting = "DELETE FROM live_waiting w WHERE NOT " LIVE_ALIVE("w.instance");
constexpr const char* kClearCodes = "DELETE FROM live_codes c WHERE NOT " LIVE_ALIVE("c.instance");
constexpr const char* kClearServers = "DELETE FROM live_servers WHERE lease_until <= " LIVE_NOW;
constexpr const char* kClearTries =
    "DELETE FROM live_code_tries WHERE allowance_at < " LIVE_NOW " - $1::bigint";

constexpr const char* kPromisedHere =
    "SELECT room FROM live_waiting WHERE instance = $1 AND promised_to = $2 AND promised_until > " LIVE_NOW
    " LIMIT 1 FOR UPDATE SKIP LOCKED";
// The oldest waiting room of another account, of a server that lives, that nobody is on the way to. Rows
// that another server holds at this moment are passed over rather than waited for.
constexpr const char* kOldestWaiting =
    "SELECT w.instance, w.room, s.address FROM live_waiting w JOIN live_servers s ON s.instance = w.instance "
    "WHERE s.lease_until > " LIVE_NOW " AND (w.instance = $2 OR " LIVE_FRESH("s") ") AND w.user_id <> $1 AND "
    "(w.promised_to IS NULL OR w.promised_until <= " LIVE_NOW
    ") ORDER BY w.since, w.instance, w.room LIMIT 1 FOR UPDATE OF w SKIP LOCKED";
constexpr const char* kTakeWaiting = "DELETE FROM live_waiting WHERE instance = $1 AND room = $2::bigint";
constexpr const char* kPromise = "UPDATE live_waiting SET promised_to = $3, promised_until = " LIVE_NOW
                                 " + $4::bigint WHERE instance = $1 AND room = $2::bigint";
constexpr const char* kWait =
    "INSERT INTO live_waiting (instance, room, user_id, since, promised_until) VALUES ($1, $2::bigint, "
    "$3, " LIVE_NOW ", 0) ON CONFLICT (instance, room) DO NOTHING";
// Our own row, unless somebody is on the way to it.
constexpr const char* kOwnWaiting =
    "SELECT since FROM live_waiting WHERE instance = $1 AND room = $2::bigint AND (promised_to IS NULL OR "
    "promised_until <= " LIVE_NOW ") FOR UPDATE SKIP LOCKED";
constexpr const char* kOlderElsewhere =
    "SELECT w.instance, w.room, s.address FROM live_waiting w JOIN live_servers s ON s.instance = w.instance "
    "WHERE s.lease_until > " LIVE_NOW " AND " LIVE_FRESH("s") " AND w.instance <> $1 AND w.user_id <> $2 AND "
    "(w.promised_to IS NULL "
    "OR w.promised_until <= " LIVE_NOW ") AND (w.since, w.instance, w.room) < ($3::bigint, $1, $4::bigint) "
    "ORDER BY w.since, w.instance, w.room LIMIT 1 FOR UPDATE OF w SKIP LOCKED";

// A code whose holder's lease ran out is as free as one that nobody holds.
constexpr const char* kClaimCode =
    "INSERT INTO live_codes AS c VALUES ($1, $2, $3::bigint, $4) ON CONFLICT (code) DO UPDATE SET instance = "
    "EXCLUDED.instance, room = EXCLUDED.room, user_id = EXCLUDED.user_id WHERE NOT " LIVE_ALIVE("c.instance");
constexpr const char* kFreeCode =
    "DELETE FROM live_codes WHERE code = $1 AND instance = $2 AND room = $3::bigint";
constexpr const char* kFindCode =
    "SELECT c.instance, c.room, s.address FROM live_codes c JOIN live_servers s ON s.instance = c.instance "
    "WHERE c.code = $1 AND s.lease_until > " LIVE_NOW " AND (c.instance = $2 OR " LIVE_FRESH("s") ")";

// An allowance in thousandths of a try, refilled for the time since it was last drawn on; drawn only when a
// whole try is left. The row is locked as it is written, so servers that draw at once take turns.
constexpr const char* kSpendTry =
    "INSERT INTO live_code_tries AS t VALUES ($1, $2::bigint - 1000, " LIVE_NOW
    ") ON CONFLICT (holder) DO UPDATE SET allowance = LEAST($2::bigint, t.allowance + (" LIVE_NOW
    " - t.allowance_at) * 1000 / $3::bigint) - 1000, allowance_at = " LIVE_NOW
    " WHERE LEAST($2::bigint, "
    "t.allowance + (" LIVE_NOW " - t.allowance_at) * 1000 / $3::bigint) >= 1000";
constexpr const char* kGiveBackTry =
    "UPDATE live_code_tries SET allowance = LEAST($2::bigint, allowance + 1000) WHERE holder = $1";

constexpr const char* kLeaveWaiting = "DELETE FROM live_waiting WHERE instance = $1";
constexpr const char* kLeaveCodes = "DELETE FROM live_codes WHERE instance = $1";
constexpr const char* kLeaveServer = "DELETE FROM live_servers WHERE instance = $1";

#undef LIVE_FRESH
#undef LIVE_ALIVE
#undef LIVE_NOW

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

long long Milliseconds(std::chrono::milliseconds span) {
    return std::max<long long>(1, span.count());
}

}  // namespace

struct Meeting::State {
    std::string database;
    std::string ownAddress;
    std::string instance = RandomHex(12);
    long long leaseMs = 5000;
    PGconn* connection = nullptr;

    ~State() { Disconnect(); }

    void Disconnect() {
        if (connection != nullptr) {
            PQfinish(connection);
            connection = nullptr;
        }
    }

    void Connect() {
        if (connection != nullptr && PQstatus(connection) == CONNECTION_OK) {
            return;
        }
        Disconnect();
        // A database that goes silent is given up within about ten seconds, rather than the hours that TCP
        // waits by default. The address comes last, so that what it sets wins.
        const std::array<const char*, 8> keywords = {
            "connect_timeout",  "keepalives",       "keepalives_idle", "keepalives_interval",
            "keepalives_count", "tcp_user_timeout", "dbname",          nullptr};
        const std::array<const char*, 8> values = {"5",    "1", "5", "2", "3", "10000", database.c_str(),
                                                   nullptr};
        connection = PQconnectdbParams(keywords.data(), values.data(), 1);
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
        if (PQstatus(connection) != CONNECTION_OK) {
            const std::string fault = OneLine(PQerrorMessage(connection));
            Disconnect();
            throw std::runtime_error(fault);
        }
        // A statement that waits, as behind a lock that another session holds, fails rather than hold up
        // every match of this server for good.
        const Result limited{PQexec(connection, "SET statement_timeout = 5000"), PQclear};
        if (PQresultStatus(limited.get()) != PGRES_COMMAND_OK) {
            const std::string fault = OneLine(PQerrorMessage(connection));
            Disconnect();
            throw std::runtime_error(fault);
        }
    }

    // Runs one statement; throws, and lets the connection go, when the database fails.
    Result Run(const char* sql, std::initializer_list<std::string> parameters = {}) {
        Connect();
        std::vector<const char*> values;
        for (const std::string& parameter : parameters) {
            values.push_back(parameter.c_str());
        }
        Result result{PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr, values.data(),
                                   nullptr, nullptr, 0),
                      PQclear};
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const std::string fault = OneLine(PQerrorMessage(connection));
            if (PQstatus(connection) != CONNECTION_OK) {
                Disconnect();
            } else if (PQtransactionStatus(connection) != PQTRANS_IDLE) {
                Result(PQexec(connection, "ROLLBACK"), PQclear);
            }
            throw std::runtime_error(fault);
        }
        return result;
    }

    static bool Changed(const Result& result) {
        const std::string_view changed = PQcmdTuples(result.get());
        return !changed.empty() && changed != "0";
    }

    // Runs `work` in one transaction, committed when it returns and rolled back when it throws.
    template <typename Work>
    auto Transaction(Work work) {
        Run("BEGIN");
        try {
            auto result = work();
            Run("COMMIT");
            return result;
        } catch (...) {
            if (connection != nullptr && PQtransactionStatus(connection) != PQTRANS_IDLE) {
                Result(PQexec(connection, "ROLLBACK"), PQclear);
            }
            throw;
        }
    }

    Place PlaceOf(const Result& rows) const {
        const std::string at = PQgetvalue(rows.get(), 0, 0);
        const long long room = std::stoll(PQgetvalue(rows.get(), 0, 1));
        if (at == instance) {
            return {Place::Where::Here, room};
        }
        return {Place::Where::Elsewhere, 0, PQgetvalue(rows.get(), 0, 2)};
    }

    static std::string Holder(std::string_view kind, std::string_view who) {
        return fmt::format("{} {}", kind, who);
    }
};

Meeting::Meeting(std::string database, std::string ownAddress, std::chrono::milliseconds lease)
    : state_(std::make_unique<State>()) {
    state_->database = std::move(database);
    state_->ownAddress = std::move(ownAddress);
    state_->leaseMs = Milliseconds(lease);
}

Meeting::~Meeting() {
    try {
        state_->Transaction([&] {
            state_->Run(kLeaveWaiting, {state_->instance});
            state_->Run(kLeaveCodes, {state_->instance});
            state_->Run(kLeaveServer, {state_->instance});
            return true;
        });
    } catch (const std::exception&) {
        // The rows go with the lease then, as those of a server that was killed.
    }
}

const std::string& Meeting::ownAddress() const {
    return state_->ownAddress;
}

void Meeting::Renew(std::chrono::milliseconds forgetTriesAfter) {
    State& s = *state_;
    s.Run(kRenew, {s.instance, s.ownAddress, std::to_string(s.leaseMs)});
    s.Run(kClearWaiting);
    s.Run(kClearCodes);
    s.Run(kClearServers);
    s.Run(kClearTries, {std::to_string(Milliseconds(forgetTriesAfter))});
}

Meeting::Place Meeting::Match(const std::string& account) {
    State& s = *state_;
    return s.Transaction([&] {
        if (const Result promised = s.Run(kPromisedHere, {s.instance, account});
            PQntuples(promised.get()) == 1) {
            const std::string room = PQgetvalue(promised.get(), 0, 0);
            s.Run(kTakeWaiting, {s.instance, room});
            return Place{Place::Where::Here, std::stoll(room)};
        }
        const Result oldest = s.Run(kOldestWaiting, {account, s.instance});
        if (PQntuples(oldest.get()) == 0) {
            return Place{};
        }
        Place place = s.PlaceOf(oldest);
        const std::string instance = PQgetvalue(oldest.get(), 0, 0);
        const std::string room = PQgetvalue(oldest.get(), 0, 1);
        if (place.where == Place::Where::Here) {
            s.Run(kTakeWaiting, {instance, room});
        } else {
            s.Run(kPromise, {instance, room, account, std::to_string(kPromiseMs)});
        }
        return place;
    });
}

void Meeting::Wait(long long room, const std::string& account) {
    state_->Run(kWait, {state_->instance, std::to_string(room), account});
}

void Meeting::Unwait(long long room) {
    state_->Run(kTakeWaiting, {state_->instance, std::to_string(room)});
}

std::optional<std::string> Meeting::Yield(long long room, const std::string& account) {
    State& s = *state_;
    const std::string ours = std::to_string(room);
    return s.Transaction([&]() -> std::optional<std::string> {
        const Result own = s.Run(kOwnWaiting, {s.instance, ours});
        if (PQntuples(own.get()) == 0) {
            return std::nullopt;
        }
        const Result older = s.Run(kOlderElsewhere, {s.instance, account, PQgetvalue(own.get(), 0, 0), ours});
        if (PQntuples(older.get()) == 0) {
            return std::nullopt;
        }
        s.Run(kTakeWaiting, {s.instance, ours});
        s.Run(kPromise, {PQgetvalue(older.get(), 0, 0), PQgetvalue(older.get(), 0, 1), account,
                         std::to_string(kPromiseMs)});
        return std::string(PQgetvalue(older.get(), 0, 2));
    });
}

bool Meeting::ClaimCode(const std::string& code, long long room, const std::string& account) {
    return State::Changed(state_->Run(kClaimCode, {code, state_->instance, std::to_string(room), account}));
}

void Meeting::FreeCode(const std::string& code, long long room) {
    state_->Run(kFreeCode, {code, state_->instance, std::to_string(room)});
}

Meeting::Place Meeting::FindCode(const std::string& code) {
    const Result found = state_->Run(kFindCode, {code, state_->instance});
    return PQntuples(found.get()) == 0 ? Place{} : state_->PlaceOf(found);
}

bool Meeting::SpendTry(const std::string& account, const std::string& address, const Allowance& perAccount,
                       const Allowance& perAddress) {
    State& s = *state_;
    const auto spend = [&](const std::string& holder, const Allowance& allowance) {
        return State::Changed(s.Run(kSpendTry, {holder, std::to_string(std::llround(allowance.burst * 1000)),
                                                std::to_string(Milliseconds(allowance.every))}));
    };
    struct Refused {};
    try {
        return s.Transaction([&] {
            // Both or neither: a refusal by the second takes back the first.
            if (!spend(State::Holder("account", account), perAccount) ||
                (!address.empty() && !spend(State::Holder("address", address), perAddress))) {
                throw Refused{};
            }
            return true;
        });
    } catch (const Refused&) {
        return false;
    }
}

void Meeting::GiveBackTry(const std::string& account, const std::string& address, const Allowance& perAccount,
                          const Allowance& perAddress) {
    State& s = *state_;
    s.Run(kGiveBackTry,
          {State::Holder("account", account), std::to_string(std::llround(perAccount.burst * 1000))});
    if (!address.empty()) {
        s.Run(kGiveBackTry,
              {State::Holder("address", address), std::to_string(std::llround(perAddress.burst * 1000))});
    }
}

}  // namespace backend::live
