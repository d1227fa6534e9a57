/*
 * Shows that SqliteStore::read runs beside an open write transaction, returns the last committed
 * state and refuses writes. Two promises fix the order: the writer signals after its uncommitted
 * update, the read runs, then the writer may finish.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "server/store/StoreError.h"
#include "server/store/sqlite/SqliteStore.h"
#include "temp_database.h"

namespace veltrino::server {
namespace {

TEST(SqliteReadTest, ReadsGoOnBesideAnOpenWriteSeeOnlyWhatWasCommittedAndCannotWrite) {
    testing::TempDatabase db;
    SqliteStore store(db.path());
    Account account;
    account.name = "Queen Bee";
    const auto uid = inTransaction(store, [&](StoreTransaction& tx) { return tx.insertAccount(account); });
    const auto nameNow = [&] {
        return inReadTransaction(store, [&](StoreTransaction& tx) { return tx.accountByUid(uid)->name; });
    };

    std::promise<void> writing;
    std::promise<void> readDone;
    std::thread writer([&] {
        store.transact([&](StoreTransaction& tx) {
            Account changed = *tx.accountByUid(uid);
            changed.name = "Renamed";
            tx.updateAccount(changed);
            // Signalled after updateAccount, so the read meets a change that is made but not yet
            // committed.
            writing.set_value();
            readDone.get_future().wait();
        });
    });
    writing.get_future().wait();
    auto reading = std::async(std::launch::async, nameNow);
    // The time limit turns a read that blocks on the writer into a failed expectation instead of a
    // test that hangs.
    const bool beside = reading.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // Must come before join(), as the writer waits for it inside its transaction.
    readDone.set_value();
    writer.join();
    EXPECT_TRUE(beside) << "the read waited for the write";
    EXPECT_EQ(reading.get(), "Queen Bee");
    EXPECT_EQ(nameNow(), "Renamed");

    EXPECT_THROW(store.read([&](StoreTransaction& tx) { tx.insertSession("hash", uid, 1); }), StoreError);
    EXPECT_FALSE(
        inTransaction(store, [](StoreTransaction& tx) { return tx.storedSession("hash").has_value(); }));
}

}  // namespace
}  // namespace veltrino::server
