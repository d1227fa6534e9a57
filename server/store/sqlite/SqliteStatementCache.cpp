/*
 * Lends out prepared statements and takes them back under the same SQL text. idle_ holds only
 * those not in use, so two users of one text at once get separate statements. A borrowed statement
 * is not finalized here until it is given back.
 */
#include "server/store/sqlite/SqliteStatementCache.h"

#include <sqlite3.h>

#include <limits>

#include "server/store/StoreError.h"

namespace veltrino::server {

SqliteStatementCache::~SqliteStatementCache() {
    for (auto& [sql, statements] : idle_) {
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
    }
}

sqlite3_stmt* SqliteStatementCache::take(std::string_view sql) {
    if (auto found = idle_.find(sql); found != idle_.end() && !found->second.empty()) {
        sqlite3_stmt* statement = found->second.back();
        found->second.pop_back();
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
        throw StoreError(std::string("cannot prepare statement: ") + sqlite3_errmsg(db_));
    }
    return statement;
}

void SqliteStatementCache::give(std::string_view sql, sqlite3_stmt* statement) {
    // The result is ignored: reset repeats the error of a failed last step, which has already been
    // reported to whoever stepped.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    auto found = idle_.find(sql);
    if (found == idle_.end()) found = idle_.emplace(std::string(sql), std::vector<sqlite3_stmt*>{}).first;
    found->second.push_back(statement);
}

}  // namespace veltrino::server
