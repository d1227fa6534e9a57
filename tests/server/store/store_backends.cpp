/*
 * Supplies the store kinds that the shared suites run against. A backend owns the data, a
 * temporary file or a schema, and open() builds a new store on it, either with the program's own
 * migrations or with a list the test passes in. makeBackend picks the kind by name.
 */
#include "store_backends.h"

#include "server/store/postgres/PostgresMigrations.h"
#include "server/store/postgres/PostgresStore.h"
#include "server/store/sqlite/SqliteStore.h"
#include "temp_database.h"
#include "tests/support/PostgresSchema.h"

namespace veltrino::server::testing {

namespace {

class SqliteBackend : public StoreBackend {
public:
    std::unique_ptr<Store> open() override { return std::make_unique<SqliteStore>(db_.path()); }
    std::unique_ptr<Store> open(std::span<const Migration> steps) override {
        return std::make_unique<SqliteStore>(db_.path(), steps);
    }
    std::span<const Migration> migrations() const override { return sqliteMigrations(); }

private:
    // Belongs to the backend and not to a store, so closing a store and opening another finds the
    // same file.
    TempDatabase db_;
};

class PostgresBackend : public StoreBackend {
public:
    std::unique_ptr<Store> open() override { return open(postgresMigrations()); }
    std::unique_ptr<Store> open(std::span<const Migration> steps) override {
        PostgresSettings settings;
        settings.conninfo = schema_.conninfo();
        settings.poolSize = 4;
        return std::make_unique<PostgresStore>(settings, steps);
    }
    std::span<const Migration> migrations() const override { return postgresMigrations(); }

private:
    PostgresSchema schema_;
};

}  // namespace

std::unique_ptr<StoreBackend> makeSqliteBackend() { return std::make_unique<SqliteBackend>(); }

std::unique_ptr<StoreBackend> makePostgresBackend(std::string& why) {
    // A null result makes the fixtures skip the test with the text left in `why`.
    if (!PostgresSchema::available(why)) return nullptr;
    return std::make_unique<PostgresBackend>();
}

std::unique_ptr<StoreBackend> makeBackend(const std::string& name, std::string& why) {
    // Any name but "postgresql" gives SQLite, and `why` then stays as it was.
    return name == "postgresql" ? makePostgresBackend(why) : makeSqliteBackend();
}

}  // namespace veltrino::server::testing
