#include "server/store/postgres/PostgresStore.h"

#include "server/store/postgres/PgStatement.h"
#include "server/store/postgres/PostgresMigrations.h"
#include "server/store/postgres/PostgresTransaction.h"

namespace veltrino::server {

namespace {

// Conflicts come from a handful of rows touched in different orders; a few runs settle them.
constexpr int kConflictAttempts = 5;

void rollBack(PgConnection& connection) {
    if (!connection.usable()) return;
    try {
        connection.exec("ROLLBACK");
    } catch (const StoreError&) {
    }
}

}  // namespace

PostgresStore::PostgresStore(const PostgresSettings& settings)
    : PostgresStore(settings, postgresMigrations()) {}

PostgresStore::PostgresStore(const PostgresSettings& settings, std::span<const Migration> migrations)
    : pool_(settings.conninfo, settings.poolSize, settings.poolWait) {
    try {
        auto connection = pool_.acquire();
        migratePostgres(*connection, migrations);
    } catch (const StoreError& error) {
        throw StoreError(std::string("cannot open the PostgreSQL database: ") + error.what());
    }
}

// The hooks hear of a failed unit too: a failed COMMIT may still have committed.
void PostgresStore::transact(const std::function<void(StoreTransaction&)>& work) {
    if (!hooks_.any()) return run(work, nullptr);
    StoreChanges changes;
    try {
        run(work, &changes);
    } catch (...) {
        hooks_.tell(changes);
        throw;
    }
    hooks_.tell(changes);
}

PgPool::Lease PostgresStore::begun(const std::string& begin) {
    // A pooled connection the server dropped while idle (a restart) is only found out on use:
    // BEGIN failing on a dead link is retried once on a freshly opened one.
    for (int opening = 0;; ++opening) {
        auto connection = pool_.acquire();
        try {
            connection->exec(begin);
            return connection;
        } catch (const PgError&) {
            if (connection->usable() || opening > 0) throw;
            connection.discard();
        }
    }
}

void PostgresStore::run(const std::function<void(StoreTransaction&)>& work, StoreChanges* changes) {
    auto connection = begun("BEGIN");
    for (int attempt = 1;; ++attempt) {
        try {
            PostgresTransaction transaction(PostgresDb(*connection), changes);
            work(transaction);
            connection->exec("COMMIT");
            return;
        } catch (const PgError& error) {
            rollBack(*connection);
            if (!error.conflict() || attempt == kConflictAttempts) throw;
        } catch (...) {
            rollBack(*connection);
            throw;
        }
        connection->exec("BEGIN");
    }
}

void PostgresStore::read(const std::function<void(StoreTransaction&)>& work) {
    // One snapshot for the whole read, as on SQLite; a read-only transaction is never in a
    // write's way, nor it in the read's, and any write inside it fails.
    auto connection = begun("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try {
        PostgresReadTransaction transaction(PostgresReadDb(*connection), nullptr);
        work(transaction);
        connection->exec("COMMIT");
    } catch (...) {
        rollBack(*connection);
        throw;
    }
}

bool PostgresStore::healthy() {
    try {
        auto connection = pool_.acquire();
        PgStatement probe(*connection, "SELECT COUNT(*) FROM schema_version");
        return probe.step();
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace veltrino::server
