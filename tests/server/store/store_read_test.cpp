/*
 * Runs reads beside an open write on both store kinds. A writer thread changes an account and
 * pauses before its commit, a read on another thread must finish meanwhile with the old name, and
 * a second read after the commit must see the new one. Writing through read() has to fail.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "server/store/StoreError.h"
#include "store_backends.h"

namespace veltrino::server {
namespace {

class StoreReadTest : public testing::OpenStoreTest {};

// The write holds the account as a unit of work that changes it does (on PostgreSQL, its row lock).
TEST_P(StoreReadTest, ReadsGoOnBesideAnOpenWriteSeeOnlyWhatWasCommittedAndCannotWrite) {
    Account account;
    account.name = "Queen Bee";
    const auto uid = inTransaction(*store, [&](StoreTransaction& tx) { return tx.insertAccount(account); });
    const auto nameNow = [&] {
        return inReadTransaction(*store, [&](StoreTransaction& tx) {
            // The result is dropped; the call makes the read cover the games as well as the
            // account.
            tx.gamesOfPlayer(uid);
            return tx.accountByUid(uid)->name;
        });
    };

    std::promise<void> writing;
    std::promise<void> readDone;
    std::thread writer([&] {
        store->transact([&](StoreTransaction& tx) {
            Account changed = *tx.accountByUid(uid);
            tx.gamesOfPlayer(uid);
            changed.name = "Renamed";
            tx.updateAccount(changed);
            writing.set_value();
            readDone.get_future().wait();
        });
    });
    writing.get_future().wait();
    auto reading = std::async(std::launch::async, nameNow);
    // If the read did wait for the write, this gives up after ten seconds, and the release below
    // lets both threads end.
    const bool beside = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    readDone.set_value();
    writer.join();
    EXPECT_TRUE(beside) << "the read waited for the write";
    EXPECT_EQ(reading.get(), "Queen Bee");
    EXPECT_EQ(nameNow(), "Renamed");

    EXPECT_THROW(store->read([&](StoreTransaction& tx) { tx.insertSession("hash", uid, 1); }), StoreError);
    // Looks in a new transaction, so a row that slipped in before the throw would show.
    EXPECT_FALSE(
        inTransaction(*store, [](StoreTransaction& tx) { return tx.storedSession("hash").has_value(); }));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreReadTest, testing::kStoreKinds, testing::storeKindName);

}  // namespace
}  // namespace veltrino::server
