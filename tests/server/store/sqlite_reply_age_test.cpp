#include <gtest/gtest.h>

#include <chrono>

#include "server/store/sqlite/SqliteStore.h"
#include "temp_database.h"

namespace veltrino::server {
namespace {

TEST(SqliteReplyAgeTest, StoredRepliesAreKeptForADayOnTheStoresClockThenPruned) {
    using namespace std::chrono_literals;
    testing::TempDatabase db;
    // Years from the real time, so a reply aged by any other clock would be kept or pruned wrongly.
    auto now = std::chrono::system_clock::time_point(2'000'000'000s);
    SqliteStore store(db.path(), [&now] { return now; });
    store.transact([](StoreTransaction& tx) { tx.storeReply("old", "a"); });
    now += 23h;
    store.transact([](StoreTransaction& tx) { tx.storeReply("recent", "b"); });
    now += 1h + 1s;

    store.transact([](StoreTransaction& tx) { tx.storeReply("new", "c"); });
    store.transact([](StoreTransaction& tx) {
        EXPECT_FALSE(tx.storedReply("old")) << "a day and a second old";
        EXPECT_EQ(tx.storedReply("recent"), "b");
        EXPECT_EQ(tx.storedReply("new"), "c");
    });
}

}  // namespace
}  // namespace veltrino::server
