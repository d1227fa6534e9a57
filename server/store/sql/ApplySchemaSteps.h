#pragma once

#include <span>
#include <string>

#include "server/store/StoreError.h"
#include "server/store/sql/SchemaSteps.h"

namespace veltrino::server {

// Brings a database up to the last of the steps, inside a transaction (and any lock) its caller
// holds, so that a failed step leaves nothing and a second process finds the steps done. A
// database newer than the steps is refused. Db as for SqlTransaction, with exec(sql) for texts of
// several statements.
template <class Db>
void applySchemaSteps(Db db, std::span<const Migration> steps) {
    db.exec(inDialect("CREATE TABLE IF NOT EXISTS schema_version (version {int} NOT NULL)", Db::kDialect));
    const std::int64_t current = [&] {
        auto query = db.statement("SELECT COALESCE(MAX(version), 0) FROM schema_version");
        query.step();
        return query.readInt();
    }();
    const int known = steps.empty() ? 0 : steps.back().version;
    if (current > known) {
        throw StoreError("database schema version " + std::to_string(current) +
                         " is newer than this program knows (" + std::to_string(known) +
                         "): run a newer veltrino-server");
    }
    for (const Migration& step : steps) {
        if (step.version <= current) continue;
        try {
            db.exec(std::string(step.sql));
        } catch (const StoreError& error) {
            throw StoreError("schema step " + std::to_string(step.version) + " failed: " + error.what());
        }
        db.statement(inDialect("INSERT INTO schema_version (version) VALUES (?)", Db::kDialect))
            .bindInt(step.version)
            .run();
    }
}

}  // namespace veltrino::server
