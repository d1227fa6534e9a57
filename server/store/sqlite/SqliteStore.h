#pragma once

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "server/metrics/Histogram.h"
#include "server/store/Store.h"
#include "server/store/WallClock.h"
#include "server/store/sql/SchemaSteps.h"

struct sqlite3;

namespace veltrino::server {

class SqliteCheckpointer;
class SqliteStatementCache;

// The store in one SQLite file (WAL journal, foreign keys on). Writes go through one connection on
// a thread of their own: SQLite has a single writer anyway. Units of work that arrive while one
// commit syncs are committed together by the next (each in a savepoint of its own), and each
// caller returns after the commit that holds its unit. Reads
// run on read-only connections of their own (one per concurrent reader, kept for reuse), which WAL
// lets proceed beside each other and beside the writer. Checkpoints run on a thread of their own
// (SqliteCheckpointer), out of the writer's way.
class SqliteStore : public Store {
public:
    // Opens or creates the file and brings its schema up to date. Throws StoreError when the file
    // cannot be opened, is not a database, or has a schema newer than this program knows. Rows
    // are aged (kept replies) by the clock.
    explicit SqliteStore(const std::string& path, WallClock clock = systemWallClock());
    SqliteStore(const std::string& path, std::span<const Migration> migrations,
                WallClock clock = systemWallClock());
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void transact(const std::function<void(StoreTransaction&)>& work) override;
    void read(const std::function<void(StoreTransaction&)>& work) override;
    [[nodiscard]] bool writesOneAtATime() const override { return true; }
    bool healthy() override;
    CommitHooks& commitHooks() override { return hooks_; }

    // How many units of work each commit held.
    [[nodiscard]] const Histogram& batchSizes() const { return batchSizes_; }

private:
    struct Unit {
        explicit Unit(const std::function<void(StoreTransaction&)>* each) : work(each) {}
        const std::function<void(StoreTransaction&)>* work;
        std::exception_ptr failure;
        bool done = false;
        std::condition_variable committed;
    };
    void writeBatches();
    void commitBatch(const std::vector<std::shared_ptr<Unit>>& batch);

    struct Reader;
    std::unique_ptr<Reader> takeReader();
    void giveReader(std::unique_ptr<Reader> reader);

    std::string path_;
    WallClock clock_;  // lent to the writer's connection as service_time()
    CommitHooks hooks_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<SqliteStatementCache> statements_;  // of db_, which outlives it
    std::unique_ptr<SqliteCheckpointer> checkpointer_;  // of db_'s WAL

    std::mutex queueMutex_;  // guards the three below and whether a unit is done
    std::vector<std::shared_ptr<Unit>> queue_;
    bool stopping_ = false;
    std::condition_variable queued_;
    std::thread writer_;  // the one thread that runs units of work, in batches
    Histogram batchSizes_{{1, 2, 4, 8, 16, 32, 64, 128, 256}, 1};

    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Reader>> idleReaders_;
};

}  // namespace veltrino::server
