#include "server/store/postgres/PostgresMigrations.h"

#include "server/store/postgres/PgConnection.h"
#include "server/store/postgres/PostgresTransaction.h"
#include "server/store/sql/ApplySchemaSteps.h"

namespace veltrino::server {

namespace {

// Any fixed number; only this program takes this lock.
constexpr std::string_view kMigrationLock = "SELECT pg_advisory_xact_lock(7236914501)";

}  // namespace

std::span<const Migration> postgresMigrations() {
    static const SchemaSteps steps(PostgresDb::kDialect);
    return steps.all();
}

void migratePostgres(PgConnection& connection, std::span<const Migration> migrations) {
    // One transaction: the lock is held until every step is in, and a failed step leaves nothing.
    connection.exec("BEGIN");
    try {
        connection.exec(std::string(kMigrationLock));
        applySchemaSteps(PostgresDb(connection), migrations);
        connection.exec("COMMIT");
    } catch (...) {
        if (connection.usable()) {
            try {
                connection.exec("ROLLBACK");
            } catch (const StoreError&) {
            }
        }
        throw;
    }
}

}  // namespace veltrino::server
