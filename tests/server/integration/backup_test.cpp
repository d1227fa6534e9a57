/*
 * Backs up a live SQLite-backed service with the command line tool while a thread keeps writing to
 * it, then judges the copy in two ways: by SQLite's integrity check and by starting a second
 * server on it and finding a game made before the backup. The other test names a source that does
 * not exist and expects a failure that leaves nothing on disk.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

#include "protocol/amf/Reading.h"
#include "tests/support/TempFolder.h"
#include "tests/support/live/LiveService.h"

namespace veltrino::server::testing {
namespace {

using amf::readId;
using amf::truthy;

// The verdict starts as "unreadable" and is replaced only when the check yields a row, so a file
// that cannot be opened or queried never compares equal to "ok".
std::string integrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* check = nullptr;
    std::string verdict = "unreadable";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        // Copied into the string here because the text belongs to the statement and is gone after
        // sqlite3_finalize.
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
    sqlite3_close(db);
    return verdict;
}

TEST(Backup, CopiesTheRunningServicesFileWhileItWritesAndTheCopyServes) {
    LiveService service;
    Player alice = service.signUp("alice");
    Player bob = service.signUp("bob");
    ASSERT_TRUE(truthy(alice.result("createNewGame2", newGameArguments(alice, "bob", "", beatsOf(1)))));
    const std::int64_t id = newestGameWith(alice.checkIn(), bob.uid);

    // Writes go on during the backup.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; !done; ++i)
            alice.result("submitCoinRegenStartDate", {alice.uid, "t" + std::to_string(i), i});
    });
    support::TempFolder target;
    const auto copy = target / "copy.sqlite";
    const Finished backup =
        runToEnd({"--db", "sqlite:" + service.sqliteFile().string(), "backup", copy.string()});
    // Stopping and joining come before the first ASSERT: a failed ASSERT returns from the test,
    // and destroying a thread that is still joinable ends the whole program.
    done = true;
    writer.join();
    ASSERT_EQ(backup.exitCode, 0) << backup.output;
    EXPECT_EQ(integrityOf(copy), "ok");

    ServerProcess fromCopy({"--db", "sqlite:" + copy.string()});
    alice.moveTo(fromCopy.baseUrl());
    EXPECT_EQ(readId(gameIn(alice.checkIn(), id)["p2uid"]), bob.uid)
        << "the copy holds what was there before";
}

TEST(Backup, RefusesAMissingSourceAndLeavesNoFileBehind) {
    support::TempFolder folder;
    const Finished backup = runToEnd(
        {"--db", "sqlite:" + (folder / "absent.sqlite").string(), "backup", (folder / "copy").string()});
    EXPECT_EQ(backup.exitCode, 3) << backup.output;
    // SQLite by default creates a missing file it is told to open, so the source path is checked
    // as well as the target.
    EXPECT_FALSE(std::filesystem::exists(folder / "absent.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(folder / "copy"));
}

}  // namespace
}  // namespace veltrino::server::testing
