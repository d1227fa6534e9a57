#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "server/store/SqliteMigrations.h"
#include "server/store/Store.h"

struct sqlite3;

namespace veltrino::server {

class SqliteStatementCache;

// The store in one SQLite file (WAL journal, foreign keys on). One connection, serialised by a
// mutex: SQLite has a single writer anyway, and every unit of work is short.
class SqliteStore : public Store {
public:
    // Opens or creates the file and brings its schema up to date. Throws StoreError when the file
    // cannot be opened, is not a database, or has a schema newer than this program knows.
    explicit SqliteStore(const std::string& path);
    SqliteStore(const std::string& path, std::span<const Migration> migrations);
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void transact(const std::function<void(StoreTransaction&)>& work) override;
    bool healthy() override;

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<SqliteStatementCache> statements_;  // of db_, which outlives it
};

}  // namespace veltrino::server
