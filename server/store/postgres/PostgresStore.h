#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <string>

#include "server/store/Store.h"
#include "server/store/postgres/PgPool.h"
#include "server/store/sql/SchemaSteps.h"

namespace veltrino::server {

struct PostgresSettings {
    std::string conninfo;  // a libpq URI or key=value text; passwords come from PGPASSWORD or a password file
    std::size_t poolSize = 8;
    std::chrono::milliseconds poolWait{5000};  // a unit of work waiting longer for a connection fails
};

// The store in a PostgreSQL database that several service processes share. Units of work run in
// READ COMMITTED transactions on pooled connections; see PostgresDb for how they keep out of each
// other's way. Reads run as READ ONLY transactions on one snapshot and lock nothing. A unit of work
// that loses to a concurrent one (deadlock, serialization) is run again from the start; one whose
// connection drops fails with StoreError and leaves nothing half applied (the client's retry with
// the same request is then answered as a retry).
class PostgresStore : public Store {
public:
    // Connects once and brings the schema up to date. Throws StoreError when the server cannot be
    // reached or the database has a schema newer than this program knows.
    explicit PostgresStore(const PostgresSettings& settings);
    PostgresStore(const PostgresSettings& settings, std::span<const Migration> migrations);

    void transact(const std::function<void(StoreTransaction&)>& work) override;
    void read(const std::function<void(StoreTransaction&)>& work) override;
    bool healthy() override;
    CommitHooks& commitHooks() override { return hooks_; }

    PoolUse poolUse() const { return pool_.use(); }

private:
    void run(const std::function<void(StoreTransaction&)>& work, StoreChanges* changes);
    // A connection inside a transaction begun with this statement.
    PgPool::Lease begun(const std::string& begin);

    PgPool pool_;
    CommitHooks hooks_;
};

}  // namespace veltrino::server
