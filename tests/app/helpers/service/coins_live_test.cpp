/*
 * Plays coin purchases, spending and rewards end to end over HTTP, with a service and a newly
 * signed-up player for each test. The fixture puts the player's session token and uid in the
 * profile store, from which the wallet and billing clients fetch the token, and then starts the
 * helper. Nothing moves by itself: a test pumps transport and timers with runUntil or settle,
 * presses buttons on the recorded dialogs, and reads the balances its callbacks collect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/service/SessionToken.h"
#include "app/helpers/store/ProfileStore.h"
#include "engine/screens/Stage.h"
#include "engine/time/Clock.h"
#include "engine/time/TimerQueue.h"
#include "program/desktop/CurlHttpClient.h"
#include "program/services/SandboxBillingService.h"
#include "program/services/WalletCurrencyService.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/fakes/FakeAdNetwork.h"
#include "tests/support/live/LiveService.h"
#include "tests/support/scenario/RecordingDialogs.h"

namespace veltrino::app {
namespace {

// The desktop's wallet and sandbox store clients under the helper, against the real service.
class CoinsLiveTest : public ::testing::Test {
protected:
    CoinsLiveTest() {
        // Token and uid go in before init(), because both service clients look the token up in
        // this store.
        storeSessionToken(store, *player.client->session);
        store.set("uid", player.uid);
        // The key maker counts in its own mutable copy of n, so successive calls give live-key-1,
        // live-key-2 and so on, never the same key twice from one copy.
        helper.use(AdsPurchasesWiring{currency, ads, billing, store, dialogs, timers, analytics,
                                      engine::Platform{"Linux"}, "app-id", "", "", false,
                                      [n = 0]() mutable { return "live-key-" + std::to_string(++n); }});
        helper.init();
    }

    // Runs the loop's polling until `done` holds or the traffic and timers have settled.
    void runUntil(const std::function<bool()>& done) {
        // The cap is 4000 rounds with a nap of 2 ms, so at least 8 seconds of waiting. Running out
        // returns silently, which is why callers check their result afterwards.
        for (int i = 0; i < 4000; ++i) {
            http.poll();
            timers.update();
            if (done() || (http.inFlight() == 0 && timers.empty())) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void settle() {
        // The condition never holds, so this ends when no request is in flight and no timer is
        // queued, or at the round cap.
        runUntil([] { return false; });
    }

    support::TraceCapture trace;
    support::TempFolder keys;
    server::testing::LiveService service{{"--billing-sandbox-key", (keys / "sandbox.key").string()}};
    server::testing::Player player = service.signUp("coinlover");
    support::TempFolder profile;
    ProfileStore store{profile.path()};
    CurlHttpClient http;
    engine::ManualClock clock;
    engine::TimerQueue timers{clock};
    engine::Stage stage;
    support::RecordingDialogs dialogs{stage};
    // This is built before the constructor body stores the token, so it is given a function that
    // reads the store rather than the token itself.
    WalletCurrencyService currency{http, service.baseUrl() + "/wallet/",
                                   [this] { return sessionToken(store); }};
    support::FakeAdNetwork ads;
    SandboxBillingService billing{http, service.baseUrl() + "/sandbox-store/",
                                  [this] { return sessionToken(store); }, timers, dialogs};
    AnalyticsHelper analytics;
    // Declared last so that it is destroyed first, while the services, store and timers handed to
    // it still exist.
    AdsPurchasesHelper helper;
};

TEST_F(CoinsLiveTest, ABoughtPackReachesTheWalletAndPaysForTurns) {
    std::vector<std::int64_t> screen;
    helper.updateCoinsScreenFunction = [&](std::int64_t coins) { screen.push_back(coins); };
    settle();  // billing ready, nothing owned
    helper.buyCoinPack("250_coin_pack");
    ASSERT_NE(dialogs.open(), nullptr) << "the store's sheet first";
    EXPECT_EQ(dialogs.open()->title, SandboxBillingService::kSheetTitle);
    EXPECT_EQ(dialogs.open()->message,
              "<b>250 coins</b><br/>$1.99<br/>A trial purchase: nothing is charged.");
    EXPECT_EQ(dialogs.open()->buttons, (std::vector<std::string>{"Cancel", "Buy"}));
    // With the sheet left open the traffic runs dry and the screen callback stays silent: the
    // purchase waits for the button.
    settle();
    EXPECT_TRUE(screen.empty()) << "nothing bought before Buy";
    dialogs.press("Buy");
    runUntil([&] { return !screen.empty(); });
    ASSERT_EQ(screen, std::vector<std::int64_t>{250});

    std::vector<AdsPurchasesHelper::SpendFailure> refused;
    std::vector<std::int64_t> spent;
    // One coin more than the balance of 250, the smallest amount that must be refused. The refusal
    // takes nothing, so the next spend of 50 leaves 200.
    helper.spendCoins(
        251, [&](std::int64_t coins) { spent.push_back(coins); },
        [&](AdsPurchasesHelper::SpendFailure why) { refused.push_back(why); });
    runUntil([&] { return !refused.empty(); });
    EXPECT_EQ(refused, std::vector{AdsPurchasesHelper::SpendFailure::BalanceTooLow});
    helper.spendCoins(
        50, [&](std::int64_t coins) { spent.push_back(coins); },
        [&](AdsPurchasesHelper::SpendFailure why) { refused.push_back(why); });
    runUntil([&] { return spent.size() == 1; });

    // A game the player won and claimed: its prize coin comes once, a stage it never reached none.
    auto rival = service.signUp("rival");
    const auto id = rival.result(
        "createNewGame2",
        server::testing::newGameArguments(rival, "coinlover", "", server::testing::beatsOf(1)))[0];
    // The player's uid stands in the winner's place, and the claim that follows is sent on the
    // player's own session. Both come before the prize coin is asked for.
    rival.result("gameOver2", {id, "rival", player.uid, rival.uid, 0, 3, false});
    player.result("updateClaimedPrize", {id});
    const std::int64_t game = id.asInteger();
    for (const CoinReward& reward :
         {CoinReward{CoinReward::Kind::Prize, game}, CoinReward{CoinReward::Kind::Prize, game},
          CoinReward{CoinReward::Kind::StageAdvance, game, 2}}) {
        helper.addCoins([&](std::int64_t coins) { spent.push_back(coins); }, reward);
    }
    settle();
    // The first 200 is the spend. The three rewards add just two entries, both 201: the repeated
    // prize does not raise the balance again, and one of the requests brings no success callback.
    EXPECT_EQ(spent, (std::vector<std::int64_t>{200, 201, 201}));
    EXPECT_EQ(helper.curTapPoints, 201);

    std::vector<std::int64_t> fetched;
    helper.getUserCoins([&](std::int64_t coins) { fetched.push_back(coins); }, true);
    runUntil([&] { return !fetched.empty(); });
    // The balance asked for separately agrees with the sum: 250 bought, 50 spent, 1 won, so 201.
    EXPECT_EQ(fetched, std::vector<std::int64_t>{201});
}

TEST_F(CoinsLiveTest, CancellingOrDismissingTheSheetFailsThePurchaseAndBuysNothing) {
    std::vector<std::int64_t> screen;
    helper.updateCoinsScreenFunction = [&](std::int64_t coins) { screen.push_back(coins); };
    settle();
    helper.buyCoinPack("100_coin_pack");
    dialogs.press("Cancel");
    // The first sheet is closed by its button and this one without any button; each must end in
    // its own failure toast.
    helper.buyCoinPack("1000_coin_pack");
    dialogs.dismiss();
    settle();
    EXPECT_TRUE(screen.empty());
    EXPECT_EQ(dialogs.toasts(), (std::vector<std::string>{"Purchase failed.", "Purchase failed."}));

    // Starts with a dummy entry, so the list can be empty later only if the callback really
    // replaced it.
    std::vector<OwnedPurchase> owned{{"x", "y", "", ""}};
    bool loaded = false;
    billing.loadInventory([&](const BillingService::Result& result, const std::vector<OwnedPurchase>& got) {
        loaded = result.ok;
        owned = got;
    });
    runUntil([&] { return loaded; });
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(owned.empty()) << "the store sold nothing";
    std::vector<std::int64_t> fetched;
    helper.getUserCoins([&](std::int64_t coins) { fetched.push_back(coins); }, true);
    runUntil([&] { return !fetched.empty(); });
    EXPECT_EQ(fetched, std::vector<std::int64_t>{0}) << "nothing charged, nothing credited";
}

}  // namespace
}  // namespace veltrino::app
