#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace veltrino::server {

// Copies the WAL back into the database file on a connection and thread of its own, so that the
// sync of the file a checkpoint ends with never holds up the writer and the turns queued behind it.
// The writer's connection checkpoints nothing itself: it hands its WAL over here once the WAL has
// grown by a step. Checkpoints are PASSIVE: they take no lock a writer or reader waits for, and
// the writer starts the WAL over by itself once a checkpoint has copied all of it. Should writes
// outrun the checkpoints for long (the WAL keeps growing while they copy), the writer checkpoints
// once itself, as SQLite would have, so the WAL stays bounded.
class SqliteCheckpointer {
public:
    // Pages of WAL after which a checkpoint starts (SQLite's own default for its automatic ones).
    static constexpr int kPagesPerCheckpoint = 1000;
    // Pages of WAL at which the writer catches up by itself.
    static constexpr int kMostPages = 32 * kPagesPerCheckpoint;

    // Opens a connection of its own on the file and has the writer's connection hand it the WAL.
    // Throws StoreError when the file cannot be opened.
    SqliteCheckpointer(const std::string& path, sqlite3* writer);
    ~SqliteCheckpointer();

    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    // How many checkpoints have run, for tests.
    [[nodiscard]] int checkpoints() const;

private:
    static int walGrew(void* self, sqlite3* db, const char* schema, int pages);
    void run();

    sqlite3* writer_;
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;  // guards the three below
    bool due_ = false;
    bool stopping_ = false;
    int checkpoints_ = 0;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace veltrino::server
