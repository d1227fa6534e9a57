#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "server/store/sqlite/SqliteStore.h"
#include "temp_database.h"

namespace veltrino::server {
namespace {

// The writer checkpoints nothing itself: what it commits must still reach the database file while
// the store stays open, or the WAL would only ever grow.
TEST(SqliteCheckpointTest, CommittedPagesReachTheFileWhileTheStoreIsOpen) {
    testing::TempDatabase db;
    SqliteStore store(db.path());
    const std::string reply(64 * 1024, 'r');
    for (int i = 0; i < 100; ++i) {  // about 6 MB: well past the pages one checkpoint waits for
        store.transact([&](StoreTransaction& tx) { tx.storeReply("key " + std::to_string(i), reply); });
    }
    // Once a checkpoint has copied the whole WAL the next commit starts it over, and what follows
    // stays there until the WAL grows by a step again: only the first step is sure to be copied.
    constexpr std::uintmax_t kCopied = 3 * 1024 * 1024;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::filesystem::file_size(db.path()) < kCopied && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(std::filesystem::file_size(db.path()), kCopied);
    store.transact([](StoreTransaction& tx) { EXPECT_TRUE(tx.storedReply("key 99")); });
}

}  // namespace
}  // namespace veltrino::server
