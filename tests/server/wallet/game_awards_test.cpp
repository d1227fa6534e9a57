/*
 * Tests which coins a stored game earns an account. gameAward decides from the game in the store
 * and the event asked for, and Wallet::award books the result; ask() joins the two and folds the
 * answer into one number. The cases cover stage, prize and share coins, and show that asking again
 * adds nothing to the balance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "server/wallet/GameAwards.h"
#include "server/wallet/Wallet.h"
#include "store_backends.h"

namespace veltrino::server {
namespace {

// The coins a game gives, decided from the stored game, on each store kind.
class GameAwardsTest : public testing::OpenStoreTest {
protected:
    void SetUp() override {
        OpenStoreTest::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the wallet
        // would be built on a null store.
        if (IsSkipped()) return;
        wallet = std::make_unique<Wallet>(*store);
        alice = newAccount();
        bob = newAccount();
        carol = newAccount();
    }

    std::int64_t newAccount() {
        return inTransaction(*store, [](StoreTransaction& tx) { return tx.insertAccount(Account{}); });
    }

    // A game of alice (player 1) against bob at a stage and target, the last turn alice's.
    std::int64_t storedGame(std::int64_t stage, std::int64_t beats, std::optional<std::int64_t> winner = {},
                            bool claimed = false) {
        Game game;
        game.p1.uid = alice;
        game.p2.uid = bob;
        game.gameStage = stage;
        game.currentMaxBeats = beats;
        game.lastTurnById = alice;
        game.winnerId = winner;
        game.claimedPrize = claimed;
        return inTransaction(*store, [&](StoreTransaction& tx) { return tx.insertGame(game); });
    }

    // The balance after the award, or the refusal's kind as a negative number.
    std::int64_t ask(std::int64_t uid, const GameEvent& event) {
        try {
            // A refusal may come from either call, so both stand inside the try.
            return wallet->award(gameAward(*store, uid, event));
        } catch (const WalletRefusal& refused) {
            // The extra -1 keeps a kind numbered 0 apart from a balance of 0: kind 0 gives -1,
            // kind 1 gives -2.
            return -1 - static_cast<int>(refused.kind());
        }
    }

    static constexpr std::int64_t kNotEarned = -1 - static_cast<int>(WalletRefusal::Kind::NotEarned);
    static constexpr std::int64_t kBadRequest = -1 - static_cast<int>(WalletRefusal::Kind::BadRequest);

    std::unique_ptr<Wallet> wallet;
    std::int64_t alice = 0;
    std::int64_t bob = 0;
    std::int64_t carol = 0;
};

using Kind = GameEvent::Kind;

TEST_P(GameAwardsTest, AStageCoinOnlyForAStageTheAccountReached) {
    const auto endsStageOne = storedGame(1, 9);  // bob's replay of nine beats ends stage 1
    const auto earlyStageOne = storedGame(1, 5);
    const auto stageThree = storedGame(3, 12);
    struct Case {
        const char* what;
        std::int64_t uid;
        GameEvent event;
        bool earned;
    };
    // The order matters, because a repeated case relies on the coin given just before it. Three
    // cases earn: bob twice, for stage 2 of the first game and stage 3 of the third, and alice
    // once.
    const std::vector<Case> cases{
        {"the replay bob plays now ends stage 1", bob, {endsStageOne, Kind::Stage, 2}, true},
        {"the same stage again", bob, {endsStageOne, Kind::Stage, 2}, false},
        {"alice, whose turn it is not", alice, {endsStageOne, Kind::Stage, 2}, false},
        {"a stage beyond the next", bob, {endsStageOne, Kind::Stage, 3}, false},
        {"a replay that does not end the stage", bob, {earlyStageOne, Kind::Stage, 2}, false},
        {"a stage the stored game passed", alice, {stageThree, Kind::Stage, 2}, true},
        {"the stored game's stage", bob, {stageThree, Kind::Stage, 3}, true},
        {"the stage after it", bob, {stageThree, Kind::Stage, 4}, false},
        {"an account that plays no part", carol, {stageThree, Kind::Stage, 2}, false},
        {"no such game", bob, {stageThree + 100, Kind::Stage, 2}, false},
    };
    std::int64_t coins = 0;
    for (const Case& c : cases) {
        const std::int64_t before = wallet->balance(c.uid);
        const std::int64_t answer = ask(c.uid, c.event);
        if (c.earned) {
            EXPECT_EQ(answer, before + 1) << c.what;
            ++coins;
        } else {
            // An unearned ask may be refused or answered with the unchanged balance, as for a coin
            // already given. Any other number, such as a different refusal, fails.
            EXPECT_TRUE(answer == kNotEarned || answer == before) << c.what << ": " << answer;
        }
        EXPECT_EQ(wallet->balance(c.uid), before + (c.earned ? 1 : 0)) << c.what;
    }
    // The sum over the three accounts shows that no coin went to someone other than the asker.
    EXPECT_EQ(wallet->balance(alice) + wallet->balance(bob) + wallet->balance(carol), coins);
    // These stages are refused as malformed whatever the game says. Stage 4 in the cases above is
    // a valid question that is merely not earned.
    for (const std::int64_t stage : {0, 1, 5}) {
        EXPECT_EQ(ask(alice, {stageThree, Kind::Stage, stage}), kBadRequest) << stage;
    }
}

TEST_P(GameAwardsTest, APrizeCoinOnceForTheClaimedWinAndAShareCoinOnceForAnEndedGame) {
    const auto running = storedGame(2, 6);
    const auto unclaimed = storedGame(2, 6, bob);
    const auto claimed = storedGame(2, 6, bob, true);
    // The answers are ignored here; the balance on the next line shows that nine of the ten asks
    // added nothing.
    for (int i = 0; i < 10; ++i) ask(bob, {claimed, Kind::Prize});
    EXPECT_EQ(wallet->balance(bob), 1) << "ten asks, one prize";
    EXPECT_EQ(ask(bob, {unclaimed, Kind::Prize}), kNotEarned) << "claimed first";
    EXPECT_EQ(ask(alice, {claimed, Kind::Prize}), kNotEarned) << "the loser";
    EXPECT_EQ(ask(bob, {running, Kind::Prize}), kNotEarned);

    EXPECT_EQ(ask(alice, {unclaimed, Kind::Share}), 1) << "the loser shares too";
    // The repeat is answered with the unchanged balance, not with a refusal.
    EXPECT_EQ(ask(alice, {unclaimed, Kind::Share}), 1) << "once per game";
    // Bob had 1 from the prize of the claimed game, and the share of the other game makes 2.
    EXPECT_EQ(ask(bob, {unclaimed, Kind::Share}), 2);
    EXPECT_EQ(ask(alice, {running, Kind::Share}), kNotEarned) << "no score before the end";
    EXPECT_EQ(ask(carol, {claimed, Kind::Share}), kNotEarned);
    // One entry for the prize and one for the share: neither the repeated asks nor the refused
    // ones wrote to the ledger.
    EXPECT_EQ(wallet->ledger(bob).size(), 2U);
}

INSTANTIATE_TEST_SUITE_P(Stores, GameAwardsTest, testing::kStoreKinds, testing::storeKindName);

}  // namespace
}  // namespace veltrino::server
