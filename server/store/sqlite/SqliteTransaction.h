#pragma once

#include <string>
#include <string_view>

#include "server/store/sql/SqlDialect.h"
#include "server/store/sql/SqlTransaction.h"
#include "server/store/sqlite/SqliteStatement.h"

namespace veltrino::server {

class SqliteStatementCache;

// SQLite's side of a transaction SqliteStore began: statements from the connection's cache. Names
// need no locks, as one writer runs every write. "Now" is the service's clock, which SqliteStore
// lends the connection as the SQL function service_time().
class SqliteDb {
public:
    static constexpr SqlDialect kDialect{
        .numberedParameters = false,
        .key = "INTEGER PRIMARY KEY",
        .integer = "INTEGER",
        .flag = "INTEGER",
        .bytes = "BLOB",
        .yes = "1",
        .no = "0",
        .unsetPrefix = "",
        .unsetSuffix = " = 0",
        .now = "service_time()",
        .forUpdate = "",
        .skipLocked = "",
    };

    explicit SqliteDb(SqliteStatementCache& statements) : statements_(&statements) {}

    [[nodiscard]] SqliteStatement statement(const std::string& sql) const { return {*statements_, sql}; }
    void lockName(std::string_view /*name*/) const {}
    void idTaken(std::string_view /*table*/, std::string_view /*column*/, std::int64_t /*id*/) const {}
    // Runs statements without parameters or rows.
    void exec(const std::string& sql) const;

private:
    SqliteStatementCache* statements_;
};

using SqliteTransaction = SqlTransaction<SqliteDb>;
extern template class SqlTransaction<SqliteDb>;

}  // namespace veltrino::server
