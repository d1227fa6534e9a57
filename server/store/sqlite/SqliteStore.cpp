#include "server/store/sqlite/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "server/store/StoreError.h"
#include "server/store/sql/ApplySchemaSteps.h"
#include "server/store/sqlite/SqliteCheckpointer.h"
#include "server/store/sqlite/SqliteMigrations.h"
#include "server/store/sqlite/SqliteStatement.h"
#include "server/store/sqlite/SqliteStatementCache.h"
#include "server/store/sqlite/SqliteTransaction.h"

namespace veltrino::server {

namespace {

// Units in one commit at most, so that a flood of writes still answers the first of them soon.
constexpr std::size_t kMaxBatch = 256;

// Another process on the same file (a backup, a second server by mistake) makes us wait, not fail.
constexpr int kBusyTimeoutMs = 5000;

// All steps in one write transaction that also reads the version: a second process opening the
// same file at the same moment waits, then finds the steps done instead of running them again.
void migrate(SqliteDb db, std::span<const Migration> migrations) {
    db.exec("BEGIN IMMEDIATE");
    try {
        applySchemaSteps(db, migrations);
        db.exec("COMMIT");
    } catch (const StoreError&) {
        // A failed COMMIT may already have ended the transaction; ROLLBACK then just reports an error.
        try {
            db.exec("ROLLBACK");
        } catch (const StoreError&) {
        }
        throw;
    }
}

// service_time(): seconds since the epoch on the store's clock.
void serviceTime(sqlite3_context* context, int /*argc*/, sqlite3_value** /*argv*/) {
    const auto& clock = *static_cast<const WallClock*>(sqlite3_user_data(context));
    sqlite3_result_int64(context, epochSeconds(clock()));
}

// Switching a fresh file's journal takes a lock that SQLite does not wait for through the busy
// handler, so several servers opening one new file at once would fail here: wait for it ourselves.
void switchToWal(sqlite3* db) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        std::string mode;
        char* message = nullptr;
        const int rc = sqlite3_exec(
            db, "PRAGMA journal_mode = WAL",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
                return 0;
            },
            &mode, &message);
        std::string text = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        if (rc == SQLITE_OK && mode == "wal") return;
        if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
            throw StoreError("cannot switch the journal to WAL: " +
                             (rc == SQLITE_OK ? "mode " + mode : text));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void configure(sqlite3* db, WallClock& clock) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    switchToWal(db);
    // FULL: a reply is only sent after its write has reached the disk.
    SqliteStatement(db, "PRAGMA synchronous = FULL").run();
    SqliteStatement(db, "PRAGMA foreign_keys = ON").run();
    if (sqlite3_create_function_v2(db, "service_time", 0, SQLITE_UTF8, &clock, serviceTime, nullptr, nullptr,
                                   nullptr) != SQLITE_OK) {
        throw StoreError(std::string("cannot lend the clock: ") + sqlite3_errmsg(db));
    }
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path, WallClock clock)
    : SqliteStore(path, sqliteMigrations(), std::move(clock)) {}

// One read-only connection with its statements.
struct SqliteStore::Reader {
    sqlite3* db = nullptr;
    std::unique_ptr<SqliteStatementCache> statements;

    explicit Reader(const std::string& path) {
        const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        try {
            if (rc != SQLITE_OK) throw StoreError(db != nullptr ? sqlite3_errmsg(db) : "out of memory");
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            sqlite3_extended_result_codes(db, 1);
            statements = std::make_unique<SqliteStatementCache>(db);
        } catch (const StoreError& error) {
            sqlite3_close(db);
            throw StoreError("cannot open database " + path + " for reading: " + error.what());
        }
    }
    ~Reader() {
        statements.reset();
        sqlite3_close(db);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
};

SqliteStore::SqliteStore(const std::string& path, std::span<const Migration> migrations, WallClock clock)
    : path_(path), clock_(std::move(clock)) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        if (rc != SQLITE_OK) {
            throw StoreError(db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
        }
        configure(db_, clock_);
        statements_ = std::make_unique<SqliteStatementCache>(db_);
        migrate(SqliteDb(*statements_), migrations);
        checkpointer_ = std::make_unique<SqliteCheckpointer>(path, db_);
    } catch (const StoreError& error) {
        statements_.reset();
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open database " + path + ": " + error.what());
    }
    writer_ = std::thread([this] { writeBatches(); });
}

SqliteStore::~SqliteStore() {
    {
        const std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    writer_.join();
    idleReaders_.clear();
    // Before the writer's connection, so that one closes last and checkpoints what is left.
    checkpointer_.reset();
    statements_.reset();
    sqlite3_close(db_);
}

// Group commit: the writer thread commits every unit waiting when it is free in one transaction,
// which costs one disk sync for all, while the units that arrive meanwhile queue for the next. A
// unit returns only once the commit that holds it is durable.
void SqliteStore::transact(const std::function<void(StoreTransaction&)>& work) {
    const auto unit = std::make_shared<Unit>(&work);
    std::unique_lock lock(queueMutex_);
    queue_.push_back(unit);
    if (queue_.size() == 1) queued_.notify_one();
    unit->committed.wait(lock, [&] { return unit->done; });
    lock.unlock();
    if (unit->failure) std::rethrow_exception(unit->failure);
}

void SqliteStore::writeBatches() {
    std::vector<std::shared_ptr<Unit>> batch;
    while (true) {
        {
            std::unique_lock lock(queueMutex_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            const auto take = static_cast<std::ptrdiff_t>(std::min(queue_.size(), kMaxBatch));
            batch.assign(queue_.begin(), queue_.begin() + take);
            queue_.erase(queue_.begin(), queue_.begin() + take);
        }
        commitBatch(batch);
        {
            const std::lock_guard lock(queueMutex_);
            for (const auto& unit : batch) unit->done = true;
        }
        // Told outside the lock; the batch keeps each unit alive until then, though its caller may have
        // seen it done and gone.
        for (const auto& unit : batch) unit->committed.notify_one();
        batch.clear();
    }
}

// Each unit runs inside a savepoint of the one transaction, so a unit that throws is undone alone
// and its neighbours still commit. A failure of the database itself fails every unit not yet
// committed, and none of them leaves a change behind.
void SqliteStore::commitBatch(const std::vector<std::shared_ptr<Unit>>& batch) {
    const std::lock_guard lock(mutex_);
    batchSizes_.observe(batch.size());
    const bool noting = hooks_.any();
    StoreChanges changes;
    try {
        SqliteStatement(*statements_, "BEGIN IMMEDIATE").run();
        for (const auto& each : batch) {
            Unit& unit = *each;
            SqliteTransaction transaction(SqliteDb(*statements_), noting ? &changes : nullptr);
            SqliteStatement(*statements_, "SAVEPOINT unit").run();
            try {
                (*unit.work)(transaction);
            } catch (...) {
                unit.failure = std::current_exception();
                // The database may have ended the whole transaction on a failure of its own.
                if (sqlite3_get_autocommit(db_) != 0) throw;
                SqliteStatement(*statements_, "ROLLBACK TO unit").run();
            }
            SqliteStatement(*statements_, "RELEASE unit").run();
        }
        SqliteStatement(*statements_, "COMMIT").run();
    } catch (...) {
        // A failed COMMIT may already have ended the transaction; ROLLBACK then just reports an error.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        const auto failure = std::current_exception();
        // A unit that failed on its own is reported as such; the others, run or not, fail with it.
        for (const auto& unit : batch) {
            if (!unit->failure) unit->failure = failure;
        }
    }
    // After the commit or the failure, before any unit's caller goes on; units that failed on their
    // own count too, as what they read and wrote is told alike.
    hooks_.tell(changes);
}

std::unique_ptr<SqliteStore::Reader> SqliteStore::takeReader() {
    {
        const std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            auto reader = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return reader;
        }
    }
    return std::make_unique<Reader>(path_);
}

void SqliteStore::giveReader(std::unique_ptr<Reader> reader) {
    const std::lock_guard lock(readersMutex_);
    idleReaders_.push_back(std::move(reader));
}

void SqliteStore::read(const std::function<void(StoreTransaction&)>& work) {
    auto reader = takeReader();
    // Deferred: the snapshot is taken at the first read and never waits for the writer.
    SqliteStatement(*reader->statements, "BEGIN").run();
    try {
        SqliteTransaction transaction(SqliteDb(*reader->statements), nullptr);
        work(transaction);
        SqliteStatement(*reader->statements, "COMMIT").run();
    } catch (...) {
        sqlite3_exec(reader->db, "ROLLBACK", nullptr, nullptr, nullptr);
        giveReader(std::move(reader));
        throw;
    }
    giveReader(std::move(reader));
}

bool SqliteStore::healthy() {
    std::lock_guard lock(mutex_);
    try {
        SqliteStatement probe(*statements_, "SELECT COUNT(*) FROM schema_version");
        return probe.step();
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace veltrino::server
