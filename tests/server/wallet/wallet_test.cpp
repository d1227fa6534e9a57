/*
 * Tests the wallet's rules against a real SQLite store: awards, spends and purchase credits change
 * a balance, and each accepted change leaves one ledger entry. A change carries a key that makes
 * sending it again harmless, and a refused change must leave balance, ledger and key untouched.
 * The tests compare the balance with the sum of the ledger, and use refusalOf to turn a thrown
 * refusal into a kind they can compare.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

#include "server/store/sqlite/SqliteStore.h"
#include "server/wallet/Wallet.h"
#include "tests/server/store/temp_database.h"

namespace veltrino::server {
namespace {

class WalletTest : public ::testing::Test {
protected:
    std::int64_t newAccount() {
        return inTransaction(store, [](StoreTransaction& tx) { return tx.insertAccount(Account{}); });
    }

    // Adds up the signed changes, awards as plus and spends as minus, starting from a 64-bit zero
    // so that the sum is not narrowed to int.
    std::int64_t ledgerSum(std::int64_t uid) {
        const auto entries = wallet.ledger(uid);
        return std::accumulate(entries.begin(), entries.end(), std::int64_t{0},
                               [](std::int64_t sum, const WalletEntry& entry) { return sum + entry.change; });
    }

    testing::TempDatabase db;
    SqliteStore store{db.path()};
    Wallet wallet{store};
};

// Only the account, the coins and the event vary; the event serves as the award's key.
Award gift(std::int64_t uid, std::int64_t coins, const std::string& event) {
    return Award{uid, coins, event, "award test"};
}

// Runs the change and returns why it was refused. A change that goes through is reported as a
// failure here, and the BadRequest returned after it only satisfies the return type, so a test
// expecting BadRequest still fails.
WalletRefusal::Kind refusalOf(const std::function<void()>& change) {
    try {
        change();
    } catch (const WalletRefusal& refused) {
        return refused.kind();
    }
    ADD_FAILURE() << "the change was not refused";
    return WalletRefusal::Kind::BadRequest;
}

// 20 threads try 10 spends of one coin each, 200 in all against 100 coins, so exactly half must
// succeed. A check of the balance that is not one step with the spend would let more through. The
// ledger then holds the opening award and 100 spends, 101 entries.
TEST_F(WalletTest, ConcurrentSpendsNeverTakeTheBalanceBelowZero) {
    const auto uid = newAccount();
    wallet.award(gift(uid, 100, "start"));
    std::atomic<int> spent{0};
    std::atomic<int> tooLow{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 20; ++t) {
        // t is copied because the loop goes on changing it; the rest may be captured by reference,
        // as the threads are joined before those variables end.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                try {
                    // Each spend has a key of its own, otherwise it would count as a repeat and
                    // take nothing.
                    wallet.spend(uid, 1, "spend-" + std::to_string(t) + "-" + std::to_string(i));
                    ++spent;
                } catch (const WalletRefusal& refused) {
                    // Other refusals are not counted, so they would show up as totals short of
                    // 200.
                    if (refused.kind() == WalletRefusal::Kind::BalanceTooLow) ++tooLow;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(spent.load(), 100);
    EXPECT_EQ(tooLow.load(), 100);
    EXPECT_EQ(wallet.balance(uid), 0);
    EXPECT_EQ(ledgerSum(uid), 0) << "the ledger sums to the balance";
    EXPECT_EQ(wallet.ledger(uid).size(), 101U) << "refused spends leave no entry";
}

// Each call is made twice and returns the same balance both times: 5, then 5 - 2 = 3, then 3 + 250
// = 253.
TEST_F(WalletTest, AChangeSentAgainWithItsKeyChangesNothing) {
    const auto uid = newAccount();
    EXPECT_EQ(wallet.award(gift(uid, 5, "reward-1")), 5);
    EXPECT_EQ(wallet.award(gift(uid, 5, "reward-1")), 5);
    EXPECT_EQ(wallet.spend(uid, 2, "turn-1"), 3);
    EXPECT_EQ(wallet.spend(uid, 2, "turn-1"), 3);
    EXPECT_EQ(wallet.creditPurchase(uid, 250, "token-1", "250_coin_pack"), 253);
    EXPECT_EQ(wallet.creditPurchase(uid, 250, "token-1", "250_coin_pack"), 253);
    EXPECT_EQ(wallet.ledger(uid).size(), 3U);
    EXPECT_EQ(ledgerSum(uid), wallet.balance(uid));
}

TEST_F(WalletTest, KeysBelongToOneChangeAndOneAccount) {
    const auto alice = newAccount();
    const auto bob = newAccount();
    wallet.award(gift(alice, 5, "start-alice"));
    wallet.award(gift(bob, 7, "start-bob"));
    EXPECT_EQ(refusalOf([&] { wallet.award(gift(alice, 6, "start-alice")); }),
              WalletRefusal::Kind::KeyReused);
    // The coins match Alice's award, so the account is the only difference.
    EXPECT_EQ(refusalOf([&] { wallet.award(gift(bob, 5, "start-alice")); }), WalletRefusal::Kind::KeyReused)
        << "an event is credited once over all accounts";
    wallet.spend(alice, 1, "k");
    EXPECT_EQ(refusalOf([&] { wallet.spend(alice, 2, "k"); }), WalletRefusal::Kind::KeyReused);
    EXPECT_EQ(wallet.spend(bob, 1, "k"), 6) << "another account's key space";
    wallet.creditPurchase(alice, 100, "token", "100_coin_pack");
    EXPECT_EQ(refusalOf([&] { wallet.creditPurchase(bob, 100, "token", "100_coin_pack"); }),
              WalletRefusal::Kind::KeyReused)
        << "a purchase token is credited once over all accounts";
    // Only the accepted changes count: 5 - 1 + 100 for Alice and 7 - 1 for Bob.
    EXPECT_EQ(wallet.balance(alice), 104);
    EXPECT_EQ(wallet.balance(bob), 6);
}

TEST_F(WalletTest, RefusesASpendAboveTheBalanceAndBadInput) {
    const auto uid = newAccount();
    wallet.award(gift(uid, 3, "start"));
    struct Case {
        const char* what;
        std::function<void()> change;
        WalletRefusal::Kind kind;
    };
    // The changes are stored as functions and run only inside refusalOf, one at a time, against a
    // balance of 3.
    const std::vector<Case> cases{
        {"more than the balance", [&] { wallet.spend(uid, 4, "a"); }, WalletRefusal::Kind::BalanceTooLow},
        {"zero", [&] { wallet.award(gift(uid, 0, "b")); }, WalletRefusal::Kind::BadRequest},
        {"negative award", [&] { wallet.award(gift(uid, -5, "c")); }, WalletRefusal::Kind::BadRequest},
        {"negative spend", [&] { wallet.spend(uid, -5, "d"); }, WalletRefusal::Kind::BadRequest},
        {"above the limit", [&] { wallet.award(gift(uid, Wallet::kMaxChange + 1, "e")); },
         WalletRefusal::Kind::BadRequest},
        {"empty key", [&] { wallet.spend(uid, 1, ""); }, WalletRefusal::Kind::BadRequest},
        {"key with a quote", [&] { wallet.spend(uid, 1, "a'b"); }, WalletRefusal::Kind::BadRequest},
        {"key too long", [&] { wallet.spend(uid, 1, std::string(129, 'k')); },
         WalletRefusal::Kind::BadRequest},
    };
    for (const auto& c : cases) EXPECT_EQ(refusalOf(c.change), c.kind) << c.what;
    EXPECT_EQ(wallet.balance(uid), 3);
    EXPECT_EQ(wallet.ledger(uid).size(), 1U);
    // Key "a" was first sent with 4 coins. Had the refusal kept it, this spend of 3 would be
    // refused as KeyReused.
    EXPECT_EQ(wallet.spend(uid, 3, "a"), 0) << "a refused key stays free for a later spend";
}

TEST_F(WalletTest, AChangeOfTheLargestAmountIsAcceptedAndOneMoreIsRefused) {
    const auto uid = newAccount();
    constexpr std::int64_t kMax = Wallet::kMaxChange;
    EXPECT_EQ(refusalOf([&] { wallet.creditPurchase(uid, kMax + 1, "token-1", "pack"); }),
              WalletRefusal::Kind::BadRequest);
    EXPECT_EQ(wallet.creditPurchase(uid, kMax, "token-1", "pack"), kMax);
    // The limit holds for one change and not for the balance, which now stands at twice the limit.
    EXPECT_EQ(wallet.creditPurchase(uid, kMax, "token-2", "pack"), 2 * kMax);
    EXPECT_EQ(refusalOf([&] { wallet.spend(uid, kMax + 1, "spend"); }), WalletRefusal::Kind::BadRequest)
        << "refused though the balance covers it";
    EXPECT_EQ(wallet.spend(uid, kMax, "spend"), kMax);
    EXPECT_EQ(ledgerSum(uid), kMax);
}

}  // namespace
}  // namespace veltrino::server
