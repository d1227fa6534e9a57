#include "server/store/sqlite/SqliteCheckpointer.h"

#include <sqlite3.h>

#include "server/store/StoreError.h"

namespace veltrino::server {

SqliteCheckpointer::SqliteCheckpointer(const std::string& path, sqlite3* writer) : writer_(writer) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string text = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open database " + path + " for checkpoints: " + text);
    }
    // A connection checkpoints only a WAL it has opened, which its first read does.
    if (sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string text = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw StoreError("cannot open database " + path + " for checkpoints: " + text);
    }
    // Replaces the writer's automatic checkpoints: SQLite runs those on the committing thread.
    sqlite3_wal_hook(writer_, walGrew, this);
    thread_ = std::thread([this] { run(); });
}

SqliteCheckpointer::~SqliteCheckpointer() {
    sqlite3_wal_hook(writer_, nullptr, nullptr);
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(db_);
}

int SqliteCheckpointer::checkpoints() const {
    const std::lock_guard lock(mutex_);
    return checkpoints_;
}

// Called by the writer's connection after each commit, with the pages its WAL holds now.
int SqliteCheckpointer::walGrew(void* self, sqlite3* db, const char* schema, int pages) {
    if (pages < kPagesPerCheckpoint) return SQLITE_OK;
    if (pages >= kMostPages)
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    auto& checkpointer = *static_cast<SqliteCheckpointer*>(self);
    {
        const std::lock_guard lock(checkpointer.mutex_);
        checkpointer.due_ = true;
    }
    checkpointer.wake_.notify_one();
    return SQLITE_OK;
}

void SqliteCheckpointer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return due_ || stopping_; });
        if (stopping_) return;
        due_ = false;
        lock.unlock();
        // A failure (the file busy with a backup, say) is left for the next one: the WAL keeps
        // every commit until some checkpoint copies it.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
        ++checkpoints_;
    }
}

}  // namespace veltrino::server
