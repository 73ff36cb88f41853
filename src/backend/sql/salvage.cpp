/*
 * Rescues rows from one SQLite file into another over a single connection, which opens the fresh
 * file as main and attaches the other as "damaged". Salvage then hands each listed table in turn
 * to CopyTable, which reads with one statement and inserts with another. A table that cannot be
 * prepared on either side counts as zero rows, and the rest are still tried.
 */
#include "backend/sql/salvage.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <memory>

namespace backend {
namespace {

// Those that refer to others come after them.
constexpr const char* kSalvaged[] = {"config", "accounts", "used_ids", "credentials", "identities",
                                     "guilds", "members",  "mail",     "scores",      "push_devices"};

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Null when SQLite rejects the text, for example because the table is missing, so callers test the
// result.
Statement Prepare(sqlite3* connection, const std::string& text) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, text.c_str(), -1, &statement, nullptr);
    return {statement, &sqlite3_finalize};
}

int CopyTable(sqlite3* connection, const char* table) {
    const Statement read = Prepare(connection, fmt::format("SELECT * FROM damaged.{}", table));
    if (!read) {
        return 0;
    }
    const int columns = sqlite3_column_count(read.get());
    std::string marks = "?";
    for (int column = 1; column < columns; ++column) {
        marks += ", ?";
    }
    // Values go in by position, so both tables need the same number of columns in the same order;
    // a differing count fails here.
    const Statement write =
        Prepare(connection, fmt::format("INSERT OR IGNORE INTO main.{} VALUES ({})", table, marks));
    if (!write) {
        return 0;
    }
    int copied = 0;
    sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
    while (sqlite3_step(read.get()) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            sqlite3_bind_value(write.get(), column + 1, sqlite3_column_value(read.get(), column));
        }
        // An ignored duplicate also ends in SQLITE_DONE, but changes no row and so is not counted.
        copied += sqlite3_step(write.get()) == SQLITE_DONE && sqlite3_changes(connection) > 0 ? 1 : 0;
        sqlite3_reset(write.get());
    }
    // Reached whether reading ended or failed, which keeps the rows copied before a failure.
    sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    return copied;
}

}  // namespace

int Salvage(const std::string& damaged, const std::string& fresh) {
    sqlite3* opened = nullptr;
    const int status =
        sqlite3_open_v2(fresh.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    // Owned before the status is checked, since SQLite may give a handle even when opening fails.
    const Connection connection(opened, &sqlite3_close);
    if (status != SQLITE_OK) {
        return 0;
    }
    sqlite3_busy_timeout(connection.get(), 4000);
    // Read only, so that nothing of it changes however damaged it is.
    const Statement attach = Prepare(connection.get(), "ATTACH DATABASE ? AS damaged");
    std::string uri = "file:";
    // Escapes what a URI would interpret: "a?b%.db" becomes "file:a%3fb%25.db?mode=ro".
    for (const char letter : damaged) {
        uri += letter == '%' ? "%25" : letter == '?' ? "%3f" : letter == '#' ? "%23" : std::string(1, letter);
    }
    uri += "?mode=ro";
    sqlite3_bind_text(attach.get(), 1, uri.c_str(), -1, SQLITE_TRANSIENT);
    if (!attach || sqlite3_step(attach.get()) != SQLITE_DONE) {
        return 0;
    }
    int copied = 0;
    for (const char* table : kSalvaged) {
        copied += CopyTable(connection.get(), table);
    }
    return copied;
}

}  // namespace backend
