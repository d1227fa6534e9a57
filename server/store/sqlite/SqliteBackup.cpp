#include "server/store/sqlite/SqliteBackup.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "server/store/StoreError.h"

namespace veltrino::server {

namespace {

// Waits for a moment when no writer holds the file, rather than failing at once.
constexpr int kBusyTimeoutMs = 10000;

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

Connection open(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    Connection connection(db);
    if (rc != SQLITE_OK) {
        throw StoreError("cannot open " + path + ": " +
                         (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return connection;
}

}  // namespace

void backupSqlite(const std::string& source, const std::string& destination) {
    const std::string partial = destination + ".partial";
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    {
        // Never created: a mistyped source is an error, not a new empty database. (Opened for
        // writing only because a WAL file's shared index must be writable to read it.)
        const Connection from = open(source, SQLITE_OPEN_READWRITE);
        const Connection to = open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
        if (backup == nullptr)
            throw StoreError("cannot start the backup: " + std::string(sqlite3_errmsg(to.get())));
        // All pages in one step: one read transaction, so the copy is a single consistent moment.
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            const std::string reason = sqlite3_errstr(rc);
            std::filesystem::remove(partial, ignored);
            throw StoreError("backup of " + source + " failed: " + reason);
        }
    }
    std::error_code moved;
    std::filesystem::rename(partial, destination, moved);
    if (moved) {
        std::filesystem::remove(partial, ignored);
        throw StoreError("cannot move the backup to " + destination);
    }
}

}  // namespace veltrino::server
