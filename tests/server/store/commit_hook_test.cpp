/*
 * Checks what a store tells its commit hooks: which accounts a transaction touched, that the hook
 * runs after the commit, and when a subscription ends. Each test runs once per store kind. SetUp
 * seeds the accounts and the game before a test adds its hook, so the seeding is not among the
 * changes a test collects. A subscription lasts as long as the handle returned by add.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "store_backends.h"

namespace veltrino::server {
namespace {

class CommitHookTest : public testing::OpenStoreTest {
protected:
    std::int64_t ann = 0;
    std::int64_t bob = 0;
    std::int64_t carol = 0;
    std::int64_t game = 0;

    void SetUp() override {
        OpenStoreTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before store is used.
        if (IsSkipped()) return;
        store->transact([&](StoreTransaction& tx) {
            ann = tx.insertAccount(Account{});
            bob = tx.insertAccount(Account{});
            carol = tx.insertAccount(Account{});
            Game g;
            g.p1.uid = ann;
            g.p2.uid = bob;
            g.lastTurnById = ann;
            game = tx.insertGame(g);
        });
    }
};

// The writes run in order on one store and build on each other. The second gives carol the seat of
// player 2, which is why the third, which never reads the game, still expects her: ann and carol
// from the stored game, then ann from the new one, whose player 2 is not set. Accounts are listed
// as often as they occur, without merging.
TEST_P(CommitHookTest, EachWriteTellsTheAccountsWhoseViewItChangedOnceCommitted) {
    struct Write {
        const char* what;
        std::function<void(StoreTransaction&)> write;
        std::function<std::vector<std::int64_t>()> accounts;
        // Set when the change is reported for all accounts at once; the account list is then
        // expected to be empty.
        bool everyAccount = false;
    };
    const Write writes[] = {
        {"an account written", [&](StoreTransaction& tx) { tx.updateAccount(*tx.accountByUid(carol)); },
         [&] { return std::vector{carol}; }},
        {"a game read, then given a new player 2: both seats before and after",
         [&](StoreTransaction& tx) {
             Game g = *tx.gameById(game);
             g.p2.uid = carol;
             tx.updateGame(g);
         },
         [&] {
             return std::vector{ann, bob, ann, carol};
         }},
        {"a game written unread",
         [&](StoreTransaction& tx) {
             Game g;
             g.id = game;
             g.p1.uid = ann;
             g.lastTurnById = ann;
             tx.updateGame(g);
         },
         [&] {
             return std::vector{ann, carol, ann};
         }},
        {"pending games attached", [&](StoreTransaction& tx) { tx.attachPendingGames(carol, "", "nobody"); },
         [] { return std::vector<std::int64_t>{}; }, true},
        {"a session and a reply: no account's view",
         [&](StoreTransaction& tx) {
             tx.insertSession("digest", ann, 1);
             tx.storeReply("key", "reply");
         },
         [] { return std::vector<std::int64_t>{}; }},
    };
    for (const Write& w : writes) {
        std::vector<StoreChanges> told;
        // The handle ends with each round, so a write is heard by its own hook only.
        const auto hook =
            store->commitHooks().add([&](const StoreChanges& changes) { told.push_back(changes); });
        store->transact(w.write);
        const auto expected = w.accounts();
        // An empty list alone means the hook must not be called at all; together with everyAccount
        // it still means one call.
        if (expected.empty() && !w.everyAccount) {
            EXPECT_TRUE(told.empty()) << w.what;
            continue;
        }
        // Must stop the test on failure, since told[0] is read next.
        ASSERT_EQ(told.size(), 1U) << w.what;
        EXPECT_EQ(told[0].accounts, expected) << w.what;
        EXPECT_EQ(told[0].everyAccount, w.everyAccount) << w.what;
    }
}

TEST_P(CommitHookTest, AHookRunsOnlyOnceTheWriteIsCommitted) {
    // No account has this value, so a hook that never ran cannot pass for one that saw carol.
    std::int64_t seenPlayer2 = -1;
    // The hook reads the game in a transaction of its own. Run before the commit, it could not
    // report carol as the stored player 2.
    const auto hook = store->commitHooks().add([&](const StoreChanges&) {
        seenPlayer2 =
            inReadTransaction(*store, [&](StoreTransaction& tx) { return tx.gameById(game)->p2.uid; });
    });
    store->transact([&](StoreTransaction& tx) {
        Game g = *tx.gameById(game);
        g.p2.uid = carol;
        tx.updateGame(g);
    });
    EXPECT_EQ(seenPlayer2, carol);
}

// The exception still reaches the caller of transact, yet the hook is told about bob once. After
// the inner block has destroyed the handle, the same write leaves the count at one.
TEST_P(CommitHookTest, AFailedWriteIsToldTooAndAnEndedSubscriptionHearsNothing) {
    std::vector<StoreChanges> told;
    {
        const auto hook =
            store->commitHooks().add([&](const StoreChanges& changes) { told.push_back(changes); });
        EXPECT_THROW(store->transact([&](StoreTransaction& tx) {
            tx.updateAccount(*tx.accountByUid(bob));
            throw std::runtime_error("the unit failed");
        }),
                     std::runtime_error);
        ASSERT_EQ(told.size(), 1U);
        EXPECT_EQ(told[0].accounts, std::vector{bob});
    }
    store->transact([&](StoreTransaction& tx) { tx.updateAccount(*tx.accountByUid(bob)); });
    EXPECT_EQ(told.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Stores, CommitHookTest, testing::kStoreKinds, testing::storeKindName);

}  // namespace
}  // namespace veltrino::server
