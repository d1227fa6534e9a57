/*
 * Runs plain SQL on the cached connection, turning a SQLite failure into StoreError, and holds the
 * one instantiation of the shared transaction template, which the header declares extern.
 */
#include "server/store/sqlite/SqliteTransaction.h"

#include <sqlite3.h>

#include "server/store/StoreError.h"
#include "server/store/sql/SqlOperations.h"
#include "server/store/sqlite/SqliteStatementCache.h"

namespace veltrino::server {

void SqliteDb::exec(const std::string& sql) const {
    char* message = nullptr;
    if (sqlite3_exec(statements_->db(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message != nullptr ? message : sqlite3_errmsg(statements_->db());
        // The message is SQLite's allocation, so it is copied into text and freed before the
        // throw; freeing null does nothing.
        sqlite3_free(message);
        throw StoreError(text);
    }
}

template class SqlTransaction<SqliteDb>;

}  // namespace veltrino::server
