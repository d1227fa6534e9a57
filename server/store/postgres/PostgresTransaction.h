#pragma once

#include <string>
#include <string_view>

#include "server/store/postgres/PgStatement.h"
#include "server/store/sql/SqlDialect.h"
#include "server/store/sql/SqlTransaction.h"

namespace veltrino::server {

class PgConnection;

// PostgreSQL's side of a transaction PostgresStore began (READ COMMITTED). What a unit of work
// reads to act on is locked as it is read (an account or game by id, a player's game list, a
// request key), so units of work on the same rows run one after another across processes, as they
// do on a single SQLite file; the open-game queue skips rows another searcher holds. "Now" is the
// database's clock, so every process ages replies alike.
class PostgresDb {
public:
    static constexpr SqlDialect kDialect{
        .numberedParameters = true,
        .key = "BIGSERIAL PRIMARY KEY",
        .integer = "BIGINT",
        .flag = "BOOLEAN",
        .bytes = "BYTEA",
        .yes = "TRUE",
        .no = "FALSE",
        .unsetPrefix = "NOT ",
        .unsetSuffix = "",
        .now = "EXTRACT(EPOCH FROM now())::BIGINT",
        .forUpdate = " FOR UPDATE",
        .skipLocked = " FOR UPDATE SKIP LOCKED",
    };

    explicit PostgresDb(PgConnection& connection) : connection_(&connection) {}

    [[nodiscard]] PgStatement statement(const std::string& sql) const { return {*connection_, sql}; }
    void lockName(std::string_view name) const;
    // Moves the column's id sequence past the id, so later inserts never draw it: the same rule
    // as the SQLite file's next-larger id.
    void idTaken(std::string_view table, std::string_view column, std::int64_t id) const;
    void exec(const std::string& sql) const;

private:
    PgConnection* connection_;
};

// The side of a read (READ ONLY, one snapshot): the same statements without their row locks and
// named locks, as nothing it reads is written back, so reads of one account never queue.
class PostgresReadDb : public PostgresDb {
public:
    static constexpr SqlDialect kDialect = [] {
        SqlDialect dialect = PostgresDb::kDialect;
        dialect.forUpdate = "";
        dialect.skipLocked = "";
        return dialect;
    }();

    using PostgresDb::PostgresDb;
    void lockName(std::string_view /*name*/) const {}
};

using PostgresTransaction = SqlTransaction<PostgresDb>;
using PostgresReadTransaction = SqlTransaction<PostgresReadDb>;
extern template class SqlTransaction<PostgresDb>;
extern template class SqlTransaction<PostgresReadDb>;

}  // namespace veltrino::server
