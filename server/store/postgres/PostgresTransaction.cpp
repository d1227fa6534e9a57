#include "server/store/postgres/PostgresTransaction.h"

#include "server/store/postgres/PgConnection.h"
#include "server/store/sql/SqlOperations.h"

namespace veltrino::server {

void PostgresDb::lockName(std::string_view name) const {
    // A separate statement: under READ COMMITTED the next statement's snapshot is taken after the
    // wait, so it sees what the previous holder committed.
    PgStatement(*connection_, "SELECT pg_advisory_xact_lock(hashtextextended($1, 0))").bindText(name).step();
}

void PostgresDb::idTaken(std::string_view table, std::string_view column, std::int64_t id) const {
    PgStatement(*connection_,
                "SELECT setval(seq, GREATEST($3, nextval(seq) - 1)) "
                "FROM pg_get_serial_sequence($1, $2) AS seq")
        .bindText(table)
        .bindText(column)
        .bindInt(id)
        .step();
}

void PostgresDb::exec(const std::string& sql) const { connection_->exec(sql); }

template class SqlTransaction<PostgresDb>;
template class SqlTransaction<PostgresReadDb>;

}  // namespace veltrino::server
