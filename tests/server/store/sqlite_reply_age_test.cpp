#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/store/sqlite/SqliteStore.h"
#include "temp_database.h"

namespace veltrino::server {
namespace {

TEST(SqliteReplyAgeTest, StoredRepliesAreKeptForADayThenPruned) {
    testing::TempDatabase db;
    auto store = std::make_unique<SqliteStore>(db.path());
    store->transact([](StoreTransaction& tx) {
        tx.storeReply("old", "a");
        tx.storeReply("recent", "b");
    });
    // Another connection on the file ages the two, as a day and an hour would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().c_str(), &other), SQLITE_OK);
    EXPECT_EQ(
        sqlite3_exec(other,
                     "UPDATE request_replies SET stored_at = stored_at - 86401 WHERE request_key = 'old';"
                     "UPDATE request_replies SET stored_at = stored_at - 3600 WHERE request_key = 'recent';",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(other);

    store->transact([](StoreTransaction& tx) { tx.storeReply("new", "c"); });
    store->transact([](StoreTransaction& tx) {
        EXPECT_FALSE(tx.storedReply("old"));
        EXPECT_EQ(tx.storedReply("recent"), "b");
        EXPECT_EQ(tx.storedReply("new"), "c");
    });
}

}  // namespace
}  // namespace veltrino::server
