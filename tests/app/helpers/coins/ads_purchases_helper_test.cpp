/*
 * Runs AdsPurchasesHelper against a fake wallet, ad network and store whose requests stay open
 * until a test settles them with a chosen outcome. A test can therefore stop between two steps,
 * look at the profile store, or end the game there and start it again. A bought pack goes from
 * purchase through inventory and consume to a wallet credit, and a pending record in the profile
 * store covers the gap until the wallet has answered. Resends of a spend depend on a manual clock,
 * so they happen only when a test advances it and updates the timers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/coins/PendingPackCredits.h"
#include "app/helpers/store/ProfileStore.h"
#include "engine/screens/Stage.h"
#include "engine/time/Clock.h"
#include "engine/time/TimerQueue.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/fakes/FakeAdNetwork.h"
#include "tests/support/fakes/FakeBillingService.h"
#include "tests/support/fakes/FakeVirtualCurrencyService.h"
#include "tests/support/scenario/RecordingDialogs.h"

namespace veltrino::app {
namespace {

using support::Outcome;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the purchases analytics receives as "id price market item".
class PurchaseLog final : public AnalyticsService {
public:
    std::vector<std::string> purchases;
    [[nodiscard]] bool isAvailable() const override { return true; }
    [[nodiscard]] std::unique_ptr<AnalyticsTracker> makeTracker(const std::string&) override {
        // The tracker keeps a reference to this log, so the log has to outlive it. The fixture
        // holds the log in a shared pointer declared above the analytics helper.
        return std::make_unique<Tracker>(*this);
    }

private:
    struct Tracker final : AnalyticsTracker {
        explicit Tracker(PurchaseLog& log) : log(log) {}
        void sendScreenView(const std::string&) override {}
        void sendEvent(const std::string&, const std::string&, const std::optional<std::string>&) override {}
        void sendSocial(const std::string&, const std::string&) override {}
        void sendPurchase(const AnalyticsPurchase& p) override {
            // to_string writes six decimals, so 1.99 becomes 1.990000 and the first four
            // characters give 1.99. A price of 10 or more would lose a decimal: 10.99 would read
            // 10.9.
            log.purchases.push_back(p.transactionId + " " + std::to_string(p.revenue).substr(0, 4) + " " +
                                    p.affiliation + " " + p.productCode);
        }
        PurchaseLog& log;
    };
};

// Members are destroyed in reverse order, so the helper, declared below the fakes, the store and
// the timers it is wired to, goes before them. Keep it there when adding members.
class AdsPurchasesTest : public ::testing::Test {
protected:
    AdsPurchasesTest() {
        // The player has to be stored before startApp, because init connects the wallet under the
        // uid it finds in the profile.
        store->set("uid", 42);
        analytics.useService(purchaseLog, "UA-1");
        analytics.init();
    }

    // Builds a new helper over the same fakes, so what the store, the wallet and the profile hold
    // carries over from one run of the game to the next.
    void startApp(std::string manufacturer = "Android", bool exhibition = false) {
        helper = std::make_unique<AdsPurchasesHelper>();
        // Request keys count up as key-1, key-2 and so on. The counter belongs to the fixture and
        // is not reset by a restart, so two requests in one test do not share a key by accident.
        helper->use(AdsPurchasesWiring{currency, ads, billing, *store, dialogs, timers, analytics,
                                       engine::Platform{std::move(manufacturer)}, "app-id", "secret",
                                       "billing-key", exhibition,
                                       [this] { return "key-" + std::to_string(++keys); }});
        helper->init();
    }

    // The game ends with whatever is still open, and starts again on the same profile folder.
    void restart() {
        // The helper goes first because it is wired to this store. The new store opens the same
        // folder, so the next run knows only what the last one left there.
        helper.reset();
        store.reset();
        store = std::make_unique<ProfileStore>(folder.path());
        // The fake lives on through the restart. With its running flag still set, the new helper
        // would take billing as started and skip the start.
        billing.running = false;
        startApp();
    }

    // Start-up with billing ready and nothing owned.
    void startReady() {
        startApp();
        // This answers the start and the inventory query that follows it. Both call lists are then
        // emptied, so a test sees just the calls it causes itself.
        billing.requests.settleAll();
        currency.calls.clear();
        billing.calls.clear();
    }

    // The callback writes through a reference, so the vector must outlive any request still open
    // with it.
    std::function<void(std::int64_t)> record(std::vector<std::int64_t>& into) {
        return [&into](std::int64_t coins) { into.push_back(coins); };
    }

    support::TraceCapture trace;
    support::TempFolder folder;
    // Opened on the folder above, which therefore has to be declared first.
    std::unique_ptr<ProfileStore> store = std::make_unique<ProfileStore>(folder.path());
    engine::ManualClock clock;
    // Reads the clock above. Advancing the clock alone fires nothing; a test also has to call
    // update.
    engine::TimerQueue timers{clock};
    support::FakeVirtualCurrencyService currency;
    support::FakeAdNetwork ads;
    support::FakeBillingService billing;
    engine::Stage stage;
    support::RecordingDialogs dialogs{stage};
    std::shared_ptr<PurchaseLog> purchaseLog = std::make_shared<PurchaseLog>();
    AnalyticsHelper analytics;
    std::unique_ptr<AdsPurchasesHelper> helper;
    int keys = 0;
};

TEST_F(AdsPurchasesTest, ConnectsForTheSignedInPlayerAndStartsBillingOnce) {
    startApp();
    EXPECT_EQ(currency.connectedAppId, "app-id");
    EXPECT_EQ(currency.userId, "42");
    EXPECT_EQ(billing.startedWithKey, "billing-key");
    // A planted balance shows whether the second init clears the cache. For the same player it
    // must not.
    helper->curTapPoints = 30;
    helper->init();  // a later sign-in of the same player
    EXPECT_THAT(billing.calls, ElementsAre("start")) << "billing runs already";
    EXPECT_EQ(helper->curTapPoints, 30);

    // 77 differs from the connected 42, so init connects again and drops the cached 30 to 0.
    store->set("uid", 77);
    helper->init();  // someone else signs in on this device
    EXPECT_EQ(currency.userId, "77");
    EXPECT_EQ(helper->curTapPoints, 0) << "the previous player's balance is not shown";
}

// The empty braces at the end leave the key function empty. use throws at once, so no spend can go
// out later without the key that lets the wallet recognise a resend.
TEST_F(AdsPurchasesTest, AWiringWithoutRequestKeysIsRefused) {
    AdsPurchasesHelper unwired;
    EXPECT_THROW(unwired.use(AdsPurchasesWiring{currency,
                                                ads,
                                                billing,
                                                *store,
                                                dialogs,
                                                timers,
                                                analytics,
                                                engine::Platform{"Android"},
                                                "app-id",
                                                "secret",
                                                "billing-key",
                                                false,
                                                {}}),
                 std::invalid_argument);
}

// A cached 0 means that the balance is not known, and a real balance of 0 looks just the same.
// That is why sign-out can simply write 0, and why an empty wallet is asked on each call.
TEST_F(AdsPurchasesTest, ServesACachedBalanceOtherThanZeroAndAsksOtherwise) {
    startApp();
    std::vector<std::int64_t> seen;
    currency.balance = 7;
    helper->getUserCoins(record(seen));
    EXPECT_THAT(seen, IsEmpty()) << "the answer comes later";
    currency.requests.settle();
    // The settled answer cached 7, so this call is served before it returns. Both calls together
    // leave 7, 7.
    helper->getUserCoins(record(seen));
    EXPECT_THAT(seen, ElementsAre(7, 7));
    EXPECT_EQ(currency.requests.size(), 0U) << "the second came from the cache";

    currency.balance = 9;
    // The second argument passes over the cached 7, so the answer is the wallet's 9.
    helper->getUserCoins(record(seen), true);
    currency.requests.settle();
    EXPECT_THAT(seen, ElementsAre(7, 7, 9)) << "clear asks the service";

    helper->curTapPoints = 0;  // sign-out
    helper->getUserCoins(record(seen));
    EXPECT_EQ(currency.requests.size(), 1U) << "after sign-out the service is asked";
    currency.requests.settle(Outcome::Fail);
    EXPECT_THAT(seen, ElementsAre(7, 7, 9)) << "a failed query calls nobody";

    // The failed query left the cache at 0, so the next call asks again. Its answer is 0 as well,
    // which caches nothing usable, and the call after that opens another request.
    currency.balance = 0;
    helper->getUserCoins(record(seen));
    currency.requests.settle();
    helper->getUserCoins(record(seen));
    EXPECT_EQ(currency.requests.size(), 1U) << "a true 0 is asked for every time";
}

TEST_F(AdsPurchasesTest, ARefusedSpendCallsTheFailureOnceAndIsNotSentAgain) {
    startApp();
    currency.balance = 1;
    std::vector<std::int64_t> spent;
    std::vector<AdsPurchasesHelper::SpendFailure> failures;
    // No balance has been read yet and the cache holds 0, but the spend is sent all the same: the
    // wallet decides whether 1 coin covers 2, not the cache.
    helper->spendCoins(2, record(spent),
                       [&](AdsPurchasesHelper::SpendFailure why) { failures.push_back(why); });
    currency.requests.settle();
    // Time passes and the timers run, so a resend planned within this minute would show up among
    // the requests.
    clock.advance(60);
    timers.update();
    EXPECT_THAT(failures, ElementsAre(AdsPurchasesHelper::SpendFailure::BalanceTooLow));
    EXPECT_TRUE(currency.requests.empty());
    EXPECT_THAT(currency.calls, ElementsAre("spend 2"));
    EXPECT_THAT(spent, IsEmpty());
}

TEST_F(AdsPurchasesTest, AFailedSpendIsResentWithItsKeyAndChargedOnce) {
    startApp();
    currency.balance = 5;
    std::vector<std::int64_t> spent;
    std::vector<AdsPurchasesHelper::SpendFailure> failures;
    helper->spendCoins(2, record(spent),
                       [&](AdsPurchasesHelper::SpendFailure why) { failures.push_back(why); });
    // The wallet takes the 2 coins, leaving 3, but answers with a failure. The helper cannot tell
    // this from a spend that never arrived, so it has to send again.
    currency.requests.settle(Outcome::FailAfterApplying);
    EXPECT_TRUE(currency.requests.empty()) << "the resend waits";
    clock.advance(AdsPurchasesHelper::firstSpendRetrySeconds);
    timers.update();
    currency.requests.settle();
    // The resend carries the same key, so the wallet answers with the balance after the first
    // charge. That is 5 - 2 = 3; a second charge would give 1.
    EXPECT_THAT(spent, ElementsAre(3));
    EXPECT_EQ(helper->curTapPoints, 3);
    EXPECT_THAT(failures, IsEmpty());
    EXPECT_THAT(currency.calls, ElementsAre("spend 2", "spend 2"));
}

TEST_F(AdsPurchasesTest, ASpendThatKeepsFailingEndsInTheFailureWithLongerWaits) {
    startApp();
    currency.balance = 5;
    std::vector<std::int64_t> spent;
    std::vector<AdsPurchasesHelper::SpendFailure> failures;
    helper->spendCoins(1, record(spent),
                       [&](AdsPurchasesHelper::SpendFailure why) { failures.push_back(why); });
    double wait = AdsPurchasesHelper::firstSpendRetrySeconds;
    // Each pass fails one try and waits for the next to go out. The loop therefore ends with the
    // last allowed try open, and the settle after it turns that try into the final failure.
    for (int attempt = 1; attempt < AdsPurchasesHelper::spendTries; ++attempt) {
        currency.requests.settle(Outcome::Fail);
        // The wait is split into 99 and 1 percent to pin the moment of the resend: nothing may go
        // out just before it, and one request must be there once the full wait is over.
        clock.advance(wait * 0.99);
        timers.update();
        EXPECT_TRUE(currency.requests.empty()) << "not before its wait, try " << attempt;
        clock.advance(wait * 0.01);
        timers.update();
        ASSERT_EQ(currency.requests.size(), 1U) << "try " << attempt + 1;
        // Each wait is twice the one before, so with a first wait w the resends follow after w,
        // 2w, 4w and so on.
        wait *= 2;
    }
    currency.requests.settle(Outcome::Fail);
    EXPECT_THAT(failures, ElementsAre(AdsPurchasesHelper::SpendFailure::Unreachable));
    // An hour is let pass to show that the helper has given up and no timer is left that would
    // send the spend again.
    clock.advance(3600);
    timers.update();
    EXPECT_TRUE(currency.requests.empty());
    EXPECT_EQ(currency.balance, 5);
    EXPECT_THAT(spent, IsEmpty());
}

// All three calls are made before any answer arrives, yet one request is open at a time and the
// next goes out when it settles. Sent together, a late balance answer of 10 could overwrite the 8
// that the spend and the award lead to.
TEST_F(AdsPurchasesTest, WalletRequestsGoOneAtATimeSoTheCacheIsNeverOlderThanTheLastChange) {
    startApp();
    currency.balance = 10;
    std::vector<std::int64_t> seen;
    helper->getUserCoins(record(seen));
    helper->spendCoins(3, record(seen), [](AdsPurchasesHelper::SpendFailure /*why*/) { FAIL(); });
    // The 17 is not an amount: the award adds one coin, so the balances run 10, then 10 - 3 = 7,
    // then 7 + 1 = 8.
    helper->addCoins(record(seen), {app::CoinReward::Kind::Prize, 17});
    for (const char* expected : {"balance", "spend 3", "award prize 17"}) {
        ASSERT_EQ(currency.requests.size(), 1U) << expected;
        EXPECT_EQ(currency.requests.next(), expected);
        currency.requests.settle();
    }
    EXPECT_THAT(seen, ElementsAre(10, 7, 8));
    EXPECT_EQ(helper->curTapPoints, 8);
}

TEST_F(AdsPurchasesTest, AwardsAreCachedAndALostAwardIsNotSentAgain) {
    startApp();
    std::vector<std::int64_t> awarded;
    helper->addCoins(record(awarded), {app::CoinReward::Kind::StageAdvance, 17, 2});
    currency.requests.settle();
    helper->addCoins(record(awarded), {app::CoinReward::Kind::Share, 17});
    // Unlike a failed spend, a failed award reports to nobody: its callback stays silent and the
    // cache keeps the 1 from the first award.
    currency.requests.settle(Outcome::Fail);
    EXPECT_THAT(awarded, ElementsAre(1));
    EXPECT_EQ(helper->curTapPoints, 1);
    EXPECT_THAT(currency.calls, ElementsAre("award stage 17 2", "award share 17"));
}

TEST_F(AdsPurchasesTest, AnAdIsFetchedAheadAndOnlyOneAtHandIsShownNeverWaitedFor) {
    startApp();
    EXPECT_EQ(ads.userId, "42");
    ASSERT_EQ(ads.requests.size(), 1u) << "fetched at the start";
    helper->showFullscreenAd();
    EXPECT_EQ(ads.adsShown, 0) << "still on its way: nothing shown, nothing waits";
    EXPECT_EQ(ads.requests.size(), 1u) << "the fetch under way is not doubled";
    // The answer is kept and not shown, since the moment that asked for an ad has passed. The next
    // call shows it and opens the fetch for the one after.
    ads.requests.settle();
    EXPECT_EQ(ads.adsShown, 0) << "an ad that comes late waits for the next time";
    helper->showFullscreenAd();
    EXPECT_EQ(ads.adsShown, 1);
    ASSERT_EQ(ads.requests.size(), 1u) << "the next is fetched ahead";
    ads.requests.settle(Outcome::Fail);
    helper->showFullscreenAd();
    EXPECT_EQ(ads.adsShown, 1) << "a failed fetch shows nothing";
    // A new fetch is open again by now. This makes the network answer it without an ad, which is a
    // different case from the failed fetch above.
    ads.adAvailable = false;
    ads.requests.settle();
    helper->showFullscreenAd();
    EXPECT_EQ(ads.adsShown, 1) << "the network had none";
    EXPECT_EQ(ads.requests.size(), 1u) << "and is asked again";
}

TEST_F(AdsPurchasesTest, LeavingTheOfferWallReadsTheBalanceAndCelebratesCoinsItCredited) {
    startReady();
    currency.balance = 30;
    std::vector<std::int64_t> fetched;
    // Caches 30, the balance that the read after the offer wall is compared with.
    helper->getUserCoins(record(fetched));
    currency.requests.settle();
    std::vector<std::int64_t> celebrated;
    helper->updateCoinsScreenFunction = record(celebrated);

    helper->showOffers();
    ASSERT_TRUE(ads.offerWallOpen());
    // Changed in the wallet alone, so the helper can learn of it only by asking. The callback then
    // gets the new balance, 45, and not the 15 coins gained.
    currency.balance = 45;  // the network credited an offer, server to server
    ads.closeOfferWall();
    ASSERT_EQ(currency.requests.size(), 1u) << "a fresh read, not the cached 30";
    currency.requests.settle();
    EXPECT_THAT(celebrated, ElementsAre(45));
    EXPECT_EQ(helper->curTapPoints, 45);

    // This time the fresh read returns 45 against a cached 45. Without a rise the callback is not
    // run.
    helper->showOffers();
    ads.closeOfferWall();
    currency.requests.settle();
    EXPECT_THAT(celebrated, ElementsAre(45)) << "nothing new, nothing celebrated";
}

// In this mode neither the success nor the failure callback runs, so a caller must not make its
// next step wait for one of them.
TEST_F(AdsPurchasesTest, ExhibitionModeConnectsNothingAndNeverCallsBack) {
    startApp("Android", true);
    std::vector<std::int64_t> seen;
    helper->getUserCoins(record(seen));
    helper->spendCoins(1, record(seen), [](AdsPurchasesHelper::SpendFailure /*why*/) { FAIL(); });
    helper->addCoins(record(seen), {app::CoinReward::Kind::Prize, 17});
    helper->showOffers();
    helper->showFullscreenAd();
    helper->buyCoinPack("250_coin_pack");
    EXPECT_THAT(currency.calls, IsEmpty());
    EXPECT_THAT(billing.calls, IsEmpty());
    EXPECT_TRUE(currency.connectedAppId.empty());
    EXPECT_TRUE(ads.requests.empty());
    EXPECT_EQ(ads.offerWallsOpened, 0);
    EXPECT_THAT(seen, IsEmpty());
}

TEST_F(AdsPurchasesTest, ABoughtPackIsConsumedCreditedAndReported) {
    startReady();
    std::vector<std::int64_t> screen;
    helper->updateCoinsScreenFunction = record(screen);
    helper->buyCoinPack("250_coin_pack");
    billing.requests.settle();  // purchase
    billing.requests.settle();  // inventory
    // The consume is still open here. Once the store has consumed the pack it no longer lists it,
    // so a record written only after the answer could be lost with the game and the player's coins
    // with it.
    EXPECT_EQ(PendingPackCredits(*store, "42").all().size(), 1U) << "kept before the consume";
    billing.requests.settle();  // consume
    // The second inventory query goes out on the consume's answer and does not wait for the
    // wallet's credit.
    EXPECT_THAT(billing.calls,
                ElementsAre("purchase 250_coin_pack", "inventory", "consume token-1", "inventory"));
    currency.requests.settle();
    billing.requests.settleAll();
    EXPECT_THAT(screen, ElementsAre(250));
    EXPECT_EQ(helper->curTapPoints, 250);
    EXPECT_THAT(purchaseLog->purchases, ElementsAre("token-1 1.99 Android 250_coin_pack"));
    EXPECT_THAT(PendingPackCredits(*store, "42").all(), IsEmpty());
    // That last inventory found nothing owned, so the chain ends without another store call.
    EXPECT_THAT(billing.calls,
                ElementsAre("purchase 250_coin_pack", "inventory", "consume token-1", "inventory"));
}

TEST_F(AdsPurchasesTest, AFailedPurchaseShowsAToastAndChangesNothing) {
    startReady();
    helper->buyCoinPack("100_coin_pack");
    // A failed purchase ends the chain at once: no inventory query, no consume and no credit
    // follow.
    billing.requests.settle(Outcome::Fail);
    EXPECT_THAT(dialogs.toasts(), ElementsAre("Purchase failed."));
    EXPECT_THAT(billing.calls, ElementsAre("purchase 100_coin_pack"));
    EXPECT_THAT(currency.calls, IsEmpty());
}

TEST_F(AdsPurchasesTest, PacksOwnedAtStartAreConsumedOneAfterTheOtherAndEachCredited) {
    billing.own("100_coin_pack");
    billing.own("600_coin_pack");
    billing.own("gold_bar");  // sold once, no coin pack of this game
    startApp();
    std::size_t mostOpen = 0;
    // Each round settles at most one request on either side, so a second store request opened too
    // early would still be there to count at the top of the next round.
    while (!billing.requests.empty() || !currency.requests.empty()) {
        mostOpen = std::max(mostOpen, billing.requests.size());
        if (!billing.requests.empty()) billing.requests.settle();
        if (!currency.requests.empty()) currency.requests.settle();
    }
    EXPECT_EQ(mostOpen, 1U) << "one store request at a time";
    // The inventory is read again after each consume, and the chain stops when it comes back
    // empty. The unknown gold_bar is consumed as well, as token-3, but only the two packs are
    // credited: 100 + 600 = 700.
    EXPECT_THAT(billing.calls, ElementsAre("start", "inventory", "consume token-1", "inventory",
                                           "consume token-2", "inventory", "consume token-3", "inventory"));
    EXPECT_THAT(currency.calls, ElementsAre("credit token-1", "credit token-2"))
        << "the unknown item credits nothing";
    EXPECT_EQ(currency.balance, 700);
    EXPECT_THAT(billing.owned, IsEmpty());
    EXPECT_THAT(PendingPackCredits(*store, "42").all(), IsEmpty());
}

TEST_F(AdsPurchasesTest, AGameEndedBetweenConsumeAndCreditCreditsExactlyOnceAfterRestart) {
    struct Case {
        const char* what;
        Outcome consume;
        Outcome credit;  // only when the consume was answered
    };
    // Each row breaks the chain between consume and credit at another point. In the last two the
    // pack is gone from the store without a good answer, so only the pending record still knows of
    // it.
    const std::vector<Case> cases{
        {"the credit never reached the wallet", Outcome::Answer, Outcome::Fail},
        {"the wallet credited but its answer was lost", Outcome::Answer, Outcome::Lose},
        {"the store consumed but its answer was lost", Outcome::Lose, Outcome::Answer},
        {"the store consumed but answered a failure", Outcome::FailAfterApplying, Outcome::Answer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one fixture, so the wallet is emptied for each. The pack gets a new token
        // each time it is owned.
        currency.balance = 0;
        billing.own("600_coin_pack");
        restart();
        billing.requests.settle();  // start
        billing.requests.settle();  // inventory
        billing.requests.settle(c.consume);
        // The credit goes out only on an answered consume. In the other rows no wallet request is
        // open that could be settled.
        if (c.consume == Outcome::Answer) currency.requests.settle(c.credit);
        restart();
        // The store is settled first because a credit may depend on what its inventory shows. The
        // wallet then answers the credit, and the last pass takes any store request still open.
        billing.requests.settleAll();
        currency.requests.settleAll();
        billing.requests.settleAll();
        // 0 would mean a lost credit and 1200 a double one. In the second row the wallet is sent a
        // token it has credited already and must not add it again.
        EXPECT_EQ(currency.balance, 600);
        EXPECT_EQ(helper->curTapPoints, 600);
        EXPECT_THAT(billing.owned, IsEmpty());
        EXPECT_THAT(PendingPackCredits(*store, "42").all(), IsEmpty());
        restart();  // and nothing more on the start after
        billing.requests.settleAll();
        currency.requests.settleAll();
        EXPECT_EQ(currency.balance, 600);
    }
}

TEST_F(AdsPurchasesTest, APendingCreditWaitsForThePlayerWhoBoughtIt) {
    billing.own("100_coin_pack");
    startApp();
    billing.requests.settle();                // start
    billing.requests.settle();                // inventory
    billing.requests.settle();                // consume
    currency.requests.settle(Outcome::Fail);  // the credit never reached the wallet
    // Stored before the restart, so the new helper connects as 43. Pending records are kept per
    // player, and the one for 42 stays where it is.
    store->set("uid", 43);
    restart();
    billing.requests.settleAll();
    currency.requests.settleAll();
    EXPECT_THAT(currency.calls, ElementsAre("credit token-1")) << "another player does not send it";
    EXPECT_EQ(PendingPackCredits(*store, "42").all().size(), 1U) << "nor drop it";
    // With the buyer back, the kept record is sent at last and the wallet reaches 100.
    store->set("uid", 42);
    restart();
    billing.requests.settleAll();
    currency.requests.settleAll();
    EXPECT_EQ(currency.balance, 100);
    EXPECT_THAT(PendingPackCredits(*store, "42").all(), IsEmpty());
}

TEST_F(AdsPurchasesTest, AReceiptTheWalletRefusesCreditsNothingAndIsNotSentAgain) {
    // Put in by hand and not through own, so that its receipt is one the wallet refuses. A refusal
    // is a final answer and removes the pending record, whereas a failed request keeps it for the
    // next start.
    billing.owned.push_back({"1000_coin_pack", "token-forged", "1000_coin_pack#token-forged", "made up"});
    startApp();
    billing.requests.settleAll();
    currency.requests.settleAll();
    EXPECT_EQ(currency.balance, 0);
    EXPECT_THAT(PendingPackCredits(*store, "42").all(), IsEmpty());
    restart();
    billing.requests.settleAll();
    EXPECT_THAT(currency.calls, ElementsAre("credit token-forged"));
}

TEST_F(AdsPurchasesTest, NoPurchaseStartsOnIosOrWithoutBilling) {
    startApp("Apple iOS");
    helper->buyCoinPack("250_coin_pack");
    EXPECT_THAT(billing.calls, IsEmpty());

    // Support is missing before the start here, so billing is not even started. In the case below
    // it is lost while the start is open, so the start is recorded but no purchase follows.
    billing.supported = false;
    startApp();
    helper->buyCoinPack("250_coin_pack");
    EXPECT_THAT(billing.calls, IsEmpty());

    billing.supported = true;
    startApp();
    billing.supported = false;  // the store answers the start with "not supported"
    billing.requests.settleAll();
    helper->buyCoinPack("250_coin_pack");
    EXPECT_THAT(billing.calls, ElementsAre("start"));
}

}  // namespace
}  // namespace veltrino::app
