/*
 * Builds the SQLite schema steps once; being static, they outlive the returned span.
 */
#include "server/store/sqlite/SqliteMigrations.h"

#include "server/store/sqlite/SqliteTransaction.h"

namespace veltrino::server {

std::span<const Migration> sqliteMigrations() {
    static const SchemaSteps steps(SqliteDb::kDialect);
    return steps.all();
}

}  // namespace veltrino::server
