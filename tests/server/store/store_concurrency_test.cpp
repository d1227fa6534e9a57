/*
 * Runs the same work on eight threads spread over two stores that share one database, then checks
 * totals that a lost update or a double hand-out would upset. Each case prepares its data through
 * the first store, lets onEveryThread() run and join the threads, and reads the outcome
 * afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "server/store/StoreError.h"
#include "store_backends.h"

namespace veltrino::server {
namespace {

// Several stores on one database stand for several service processes; each runs a few threads,
// as the service's workers do.
class StoreConcurrencyTest : public ::testing::TestWithParam<std::string> {
protected:
    static constexpr int kStores = 2;
    static constexpr int kThreadsPerStore = 4;

    // Declared before the stores, so it is destroyed after them and the data outlasts each open
    // store.
    std::unique_ptr<testing::StoreBackend> backend;
    std::vector<std::unique_ptr<Store>> stores;

    void SetUp() override {
        std::string why;
        backend = testing::makeBackend(GetParam(), why);
        // The skip returns from SetUp and the test body doesn't run, so no case meets an empty
        // list of stores.
        if (!backend) GTEST_SKIP() << why;
        for (int i = 0; i < kStores; ++i) stores.push_back(backend->open());
    }

    // Runs body(store, thread index) on every thread of every store at once.
    template <class Body>
    void onEveryThread(Body body) {
        std::vector<std::thread> threads;
        for (int s = 0; s < kStores; ++s) {
            for (int t = 0; t < kThreadsPerStore; ++t) {
                // The loop counters are copied because they change while the threads run; body can
                // be shared by reference since all threads are joined before this returns. Thread
                // 2 of store 1 gets index 1 * 4 + 2 = 6, and the indexes run from 0 to 7. An
                // exception leaving body would end the whole process, so a case that counts
                // failures catches them itself.
                threads.emplace_back([&, s, t] { body(*stores[s], s * kThreadsPerStore + t); });
            }
        }
        for (auto& thread : threads) thread.join();
    }

    std::int64_t addAccount(Store& store) {
        return inTransaction(store, [](StoreTransaction& tx) { return tx.insertAccount(Account{}); });
    }
};

TEST_P(StoreConcurrencyTest, SimultaneousSearchersGetEachOpenGameOnce) {
    constexpr int kGames = 40;
    const auto creator = addAccount(*stores[0]);
    std::vector<std::int64_t> searchers;
    // One account per thread index, so searchers[index] needs no lock.
    for (int i = 0; i < kStores * kThreadsPerStore; ++i) searchers.push_back(addAccount(*stores[0]));
    stores[0]->transact([&](StoreTransaction& tx) {
        for (int i = 0; i < kGames; ++i) {
            Game game;
            game.p1.uid = creator;
            game.randomGame = true;
            tx.enqueueOpenGame(tx.insertGame(game), creator);
        }
    });

    std::mutex mutex;
    std::vector<std::int64_t> handedOut;
    onEveryThread([&](Store& store, int index) {
        for (;;) {
            const auto taken = inTransaction(store, [&](StoreTransaction& tx) -> std::optional<std::int64_t> {
                const auto open = tx.oldestOpenGameNotBy(searchers[index]);
                // removeOpenGame() decides who gets the game: false means another searcher took it
                // after the look-up. An empty queue and a lost race both end this thread's loop,
                // while the winner goes on searching.
                if (!open || !tx.removeOpenGame(*open)) return std::nullopt;
                Game game = *tx.gameById(*open);
                game.p2.uid = searchers[index];
                tx.updateGame(game);
                return open;
            });
            if (!taken) return;
            // Guards only the shared list and is taken after the transaction, so threads don't
            // hold it while they use the database.
            const std::lock_guard lock(mutex);
            handedOut.push_back(*taken);
        }
    });

    EXPECT_EQ(handedOut.size(), static_cast<std::size_t>(kGames));
    // The count above shows that no game was lost; a set of the same size shows that none was
    // handed out twice.
    EXPECT_EQ(std::set<std::int64_t>(handedOut.begin(), handedOut.end()).size(), handedOut.size());
}

TEST_P(StoreConcurrencyTest, ARequestResentToEveryStoreAtOnceIsAppliedOnce) {
    const auto player = addAccount(*stores[0]);
    std::atomic<int> failed{0};
    onEveryThread([&](Store& store, int) {
        try {
            store.transact([&](StoreTransaction& tx) {
                // The look-up, the game and the reply belong in one transaction. Split up, two
                // stores could both find no reply and both insert a game.
                if (tx.storedReply("resent")) return;
                Game game;
                game.p1.uid = player;
                tx.insertGame(game);
                tx.storeReply("resent", "the one reply");
            });
        } catch (const StoreError&) {
            ++failed;
        }
    });

    // No failures means the seven latecomers found the stored reply instead of running into its
    // key.
    EXPECT_EQ(failed.load(), 0);
    stores[1]->transact([&](StoreTransaction& tx) {
        EXPECT_EQ(tx.gamesOfPlayer(player).size(), 1U);
        EXPECT_EQ(tx.storedReply("resent"), "the one reply");
    });
}

TEST_P(StoreConcurrencyTest, ChangesOfOneAccountFromEveryStoreAreAllKept) {
    constexpr int kEach = 15;
    Account wallet;
    // Must be set, because the field is null by default and the increment below dereferences it.
    wallet.currentFreeCoins = 0;
    const auto uid =
        inTransaction(*stores[0], [&](StoreTransaction& tx) { return tx.insertAccount(wallet); });

    onEveryThread([&](Store& store, int) {
        for (int i = 0; i < kEach; ++i) {
            store.transact([&](StoreTransaction& tx) {
                // Reading and writing back in one transaction is what keeps the changes: if two
                // threads both read 5 and both wrote 6, one coin would be lost. The total has to
                // be 2 * 4 * 15 = 120.
                Account account = *tx.accountByUid(uid);
                account.currentFreeCoins = *account.currentFreeCoins + 1;
                tx.updateAccount(account);
            });
        }
    });

    stores[1]->transact([&](StoreTransaction& tx) {
        EXPECT_EQ(tx.accountByUid(uid)->currentFreeCoins, kStores * kThreadsPerStore * kEach);
    });
}

TEST_P(StoreConcurrencyTest, SpendsFromEveryStoreAtOnceNeverOverdrawTheWallet) {
    constexpr int kCoins = 20;
    // Eight threads with 5 tries each make 40 tries for 20 coins.
    constexpr int kTriesEach = 5;  // more tries than coins in all
    const auto uid = addAccount(*stores[0]);
    stores[0]->transact([&](StoreTransaction& tx) { tx.changeWalletBalance(uid, kCoins); });

    std::atomic<int> spent{0};
    onEveryThread([&](Store& store, int) {
        for (int i = 0; i < kTriesEach; ++i) {
            // A change that would take the balance below zero answers no value, so only spends
            // that went through are counted.
            if (inTransaction(
                    store, [&](StoreTransaction& tx) { return tx.changeWalletBalance(uid, -1).has_value(); }))
                ++spent;
        }
    });

    // More than 20 would mean an overdraft, fewer that a spend was refused while coins were left.
    EXPECT_EQ(spent.load(), kCoins);
    stores[1]->transact([&](StoreTransaction& tx) { EXPECT_EQ(tx.walletBalance(uid), 0); });
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreConcurrencyTest, testing::kStoreKinds, testing::storeKindName);

}  // namespace
}  // namespace veltrino::server
