/*
 * Puts a CoinsDisplayObject on a screen of a running game and checks what it shows, stores, spends
 * and opens. Free coins live in the profile store as a count and a start date, while the bonus
 * balance is cached in the shared AdsPurchasesHelper and held by a fake wallet that answers when a
 * test settles it. CounterScene signs player 42 in and builds the counter from the app's own
 * services. Tests set both kinds of coins before building the counter when its first display
 * matters, then move the clock, pay or tap.
 */
#include "app/Veltrino.h"
#include "app/core/AppServices.h"
#include "app/core/DateText.h"
#include "app/core/RootClass.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/objects/CoinsDisplayObject.h"
#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/screens/ScreenNavigator.h"
#include "tests/app/helpers/coins/coin_pixels.h"
#include "tests/support/scenario/BonusCoins.h"
#include "tests/support/scenario/Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace veltrino::support {
namespace {

namespace keys = app::profile_keys;
using Counter = app::CoinsDisplayObject;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// In milliseconds, as the wall clock and the stored dates are.
constexpr std::int64_t kMinute = 60'000;

// The ten icons left to right: "o" a full coin, "." an outline; empty when none is drawn.
std::string iconRow(Scenario& game, const Counter& shown) {
    const engine::TextureRegion& coin = game.game().root().gameAssets().store().getTexture("veltrinoCoin");
    std::string row;
    for (int i = 1; i <= 10; ++i) {
        const auto* icon =
            dynamic_cast<const engine::Image*>(shown.childByName("freeCoin" + std::to_string(i)));
        // Missing and hidden icons are skipped, so a row can be shorter than ten characters.
        if (icon == nullptr || !icon->visible()) continue;
        // Full and empty places are told apart by where their picture lies in the texture: the
        // same corner as the coin means full, anything else counts as an outline.
        row += icon->region().x == coin.x && icon->region().y == coin.y ? 'o' : '.';
    }
    return row;
}

// A signed-in player 42 on a screen with no counter of its own, for the test to put one on.
struct CounterScene {
    // The uid has to be stored before startUp so that the game starts with the player signed in.
    // The advance of 1.1 seconds gives the change to the game over screen time to finish.
    explicit CounterScene(Scenario::Backend backend = Scenario::Backend::Headless) : game(backend) {
        game.store().set(keys::uid, std::int64_t{42});
        game.startUp();
        game.game().root().navigator()->showScreen(app::RootClass::screen_GameOver);
        game.advance(1.1);
        bonusCoins();  // the host screen's own counter has asked for the balance: answered here
        // The helper is one shared instance that outlives the scene, so a balance left by an
        // earlier test or by the host screen would still be cached. 0 means not known.
        coins().curTapPoints = 0;
    }

    static app::AdsPurchasesHelper& coins() { return app::AdsPurchasesHelper::getInstance(); }

    std::int64_t now() { return game.clock().wallMillis(); }

    // The start is given as seconds before now. Without one the stored start is left untouched,
    // which in a new scene means that there is none.
    void freeCoins(std::int64_t count, std::optional<std::int64_t> startSecondsAgo) {
        game.store().set(keys::currentFreeCoins, count);
        if (startSecondsAgo)
            game.store().set(keys::coinRegenStartDate, app::DateTime{now() - *startSecondsAgo * 1000});
    }

    // Builds the counter the way a screen would, on the active screen's juggler, so its animations
    // run when the game advances. Stored coins and the cached balance have to be in place before
    // this call if the first display is to show them.
    std::shared_ptr<Counter> counter(std::optional<std::string_view> screen = "Prepare",
                                     Counter::State state = Counter::coinsDisplayObjectState_AsBtn,
                                     bool exhibition = false) {
        app::RootClass& root = game.game().root();
        engine::Screen& shown = *root.navigator()->activeScreen();
        app::AppServices& services = root.services();
        auto made = std::make_shared<Counter>(
            Counter::Uses{root.gameAssets(), services.device, services.store, services.gameService,
                          services.outside.dialogs, coins(), shown.juggler(), exhibition},
            *root.navigator(), screen, state);
        shown.addChild(made);
        return made;
    }

    [[nodiscard]] std::int64_t storedCount() {
        // -1 keeps a missing count apart from a stored count of zero.
        return game.store().integer(keys::currentFreeCoins).value_or(-1);
    }
    [[nodiscard]] std::int64_t storedStart() {
        return game.store().dateTime(keys::coinRegenStartDate).value_or(app::DateTime{}).millis;
    }
    [[nodiscard]] std::string iconRow(const Counter& shown) { return support::iconRow(game, shown); }

    Scenario game;
};

TEST(CoinCounter, CountsFreeCoinsFromTheStoredStartAndTheWallClockAcrossAStalledFrame) {
    CounterScene scene;
    bonusCoins();
    scene.freeCoins(3, 19 * 60 + 30);
    const std::int64_t start = scene.storedStart();
    auto counter = scene.counter();
    // 19 minutes 30 seconds of a 20-minute period have passed. The half minute left shows as no
    // whole minutes.
    EXPECT_EQ(scene.game.labelText("freeCoinCountdown"), ":00");

    // The app stalls for 45 minutes: the next frame alone credits from the clock.
    scene.game.clock().setWallMillis(start + (19 * 60 + 30 + 45 * 60) * 1000);
    scene.game.advance(Scenario::kFrame);
    // 64 minutes 30 seconds after the start, the marks at 20, 40 and 60 minutes have been passed,
    // so 3 + 3 = 6. Game time moved by a single frame, so counting frames would have credited
    // nothing.
    EXPECT_EQ(scene.storedCount(), 6);
    // The new start lies in the past so that the minutes already run towards the next coin are not
    // lost.
    EXPECT_EQ(scene.storedStart(), scene.now() - 4 * kMinute);  // 64 whole minutes: 4 left over
    EXPECT_EQ(scene.game.labelText("freeCoinCountdown"), ":15");
    EXPECT_EQ(counter->freeCoins().count, 6);
}

// What a payment left behind once the service (if asked) has answered and the animation had time.
struct Paid {
    std::int64_t freeCoins;
    std::vector<std::string> spends;
    // Whether takeCoin ran its callback, which tells the caller that the turn is paid.
    bool ready;
    bool dialog;  // "Not enough coins!", with the coins screen behind it
};

// A turn costs one coin plus the extra ones. Free coins go first and the wallet is asked for the
// rest: with 1 free coin and 2 extra the price is 3, so 1 free coin is taken and 2 are spent. With
// 2 free coins, no balance and the same price, nothing is taken at all.
TEST(CoinCounter, PaysFreeCoinsFirstThenBonusCoinsWholeOrNotAtAll) {
    struct Case {
        const char* what;
        std::int64_t free;
        // Decides whether the payment is tried. It can differ from the real balance, as in the
        // last row, where 5 are cached but the wallet is empty and the free coin has to stay.
        std::int64_t cached;   // the balance the helper last heard
        std::int64_t balance;  // what the wallet holds
        int extra;
        Paid paid;
    };
    const Case cases[] = {
        {"a full row pays a plain turn", 10, 0, 0, 0, {9, {}, true, false}},
        {"the last free coin and two bonus coins", 1, 5, 5, 2, {0, {"spend 2"}, true, false}},
        {"bonus coins only", 0, 5, 5, 1, {0, {"spend 2"}, true, false}},
        {"exactly the bonus coins cached", 0, 2, 2, 1, {0, {"spend 2"}, true, false}},
        {"the last free coin and exactly the bonus coins cached", 1, 2, 2, 2, {0, {"spend 2"}, true, false}},
        {"too few coins of both kinds", 2, 0, 0, 2, {2, {}, false, true}},
        {"no free coin and no balance", 0, 0, 0, 0, {0, {}, false, true}},
        {"the wallet refuses what the cache promised", 1, 5, 0, 1, {1, {"spend 1"}, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CounterScene scene;
        FakeVirtualCurrencyService& wallet = bonusCoins();
        wallet.balance = c.balance;
        CounterScene::coins().curTapPoints = c.cached;
        // Five minutes into a period, so no free coin falls due while the case runs and changes
        // the count.
        scene.freeCoins(c.free, 5 * 60);
        auto counter = scene.counter();
        wallet.requests.settleAll();  // the balance a counter asks for when none is cached
        wallet.balance = c.balance;
        // Answering the counter's own query may have overwritten the cache with the real balance,
        // so the case's value is written again once no request is open.
        CounterScene::coins().curTapPoints = c.cached;
        wallet.calls.clear();

        bool ready = false;
        counter->takeCoin(
            600.f, 900.f, [&ready] { ready = true; }, c.extra);
        // Half a second falls inside the coin's flight, and the wallet has not answered yet
        // either. The callback must wait for both.
        scene.game.advance(0.5);
        EXPECT_FALSE(ready) << "not before the coin has flown";
        wallet.requests.settleAll();
        // Long enough for the animation to end or, when the payment is turned down, for the coins
        // screen to open behind the dialog.
        scene.game.advance(3.0);

        EXPECT_EQ(scene.storedCount(), c.paid.freeCoins);
        std::vector<std::string> spends;  // the coins screen asks for the balance too
        std::copy_if(wallet.calls.begin(), wallet.calls.end(), std::back_inserter(spends),
                     [](const std::string& call) { return call.starts_with("spend"); });
        EXPECT_EQ(spends, c.paid.spends);
        EXPECT_EQ(ready, c.paid.ready);
        const auto* alert = scene.game.dialogs().open();
        EXPECT_EQ(alert != nullptr && alert->title == Counter::notEnoughTitle, c.paid.dialog);
        EXPECT_EQ(scene.game.screenName(), c.paid.dialog ? "CoinsScreen" : "GameOver");
    }
}

TEST(CoinCounter, ASpendTheWalletNeverTakesGivesTheCoinsBackAndSaysSoWithoutTheCoinsScreen) {
    CounterScene scene;
    FakeVirtualCurrencyService& wallet = bonusCoins();
    wallet.balance = 5;
    scene.freeCoins(1, 5 * 60);
    auto counter = scene.counter();
    wallet.requests.settleAll();
    // With 5 cached, a price of 2 looks payable: the free coin and one from the wallet. The
    // payment therefore gets as far as the spend.
    CounterScene::coins().curTapPoints = 5;
    wallet.calls.clear();
    // Kept for comparison, because the icons change as soon as a payment starts. Once the spend
    // has failed they must look like this again.
    const std::string row = scene.iconRow(*counter);

    bool ready = false;
    counter->takeCoin(
        600.f, 900.f, [&ready] { ready = true; }, 1);
    failEverySpendTry();
    scene.game.advance(0.1);

    EXPECT_EQ(wallet.balance, 5);
    EXPECT_EQ(scene.storedCount(), 1);
    EXPECT_EQ(scene.iconRow(*counter), row);
    EXPECT_FALSE(ready);
    // A wallet that cannot be reached says nothing about the balance, so the player gets a toast
    // and stays on the screen. The dialog and the coins screen belong to a refusal.
    EXPECT_EQ(scene.game.dialogs().open(), nullptr);
    EXPECT_THAT(scene.game.dialogs().toasts(), Contains(std::string(Counter::spendUnreachedToast)));
    EXPECT_EQ(scene.game.screenName(), "GameOver");
}

TEST(CoinCounter, APaidTurnStartsTheRunningPeriodAndTellsTheServiceThePair) {
    // A full row's stored start is that of the period that filled it, or none.
    const std::optional<std::int64_t> starts[] = {std::nullopt, 10 * 60};
    for (const std::optional<std::int64_t> startSecondsAgo : starts) {
        SCOPED_TRACE(startSecondsAgo ? "a start ten minutes ago" : "no start stored");
        CounterScene scene;
        bonusCoins();
        scene.freeCoins(10, startSecondsAgo);
        auto counter = scene.counter();
        EXPECT_EQ(scene.game.labelText("freeCoinCountdown"), "");
        // Taken just before the payment: the period has to start at this moment, not when the
        // animation ends 2.6 seconds later.
        const std::int64_t paidAt = scene.now();
        counter->takeCoin(600.f, 900.f, [] {});
        // The row empties from the left, so nine coins leave the first place as an outline.
        EXPECT_EQ(scene.iconRow(*counter), ".ooooooooo");
        EXPECT_EQ(scene.game.labelText("freeCoinCountdown"), ":20");
        scene.game.advance(2.6);

        EXPECT_EQ(scene.storedCount(), 9);
        // A start ten minutes old must not be carried on, or the first new coin would come after
        // ten minutes and not after twenty.
        EXPECT_EQ(scene.storedStart(), paidAt);
        ASSERT_FALSE(scene.game.service().calls().empty());
        // Count and start go to the service in one call, because either is useless without the
        // other to a device that has to count on from them.
        const ScriptedGameService::Call& sent = scene.game.service().calls().back();
        EXPECT_EQ(sent.method, "submitCoinRegenStartDate");
        EXPECT_THAT(sent.arguments,
                    ElementsAre(amf::Value(42), amf::Value(app::formatDateText(paidAt, 0)), amf::Value(9)));
    }
}

// The middle of a box seen on screen, used both as the place to tap and as the place to read a
// pixel.
engine::Point centre(const Scenario::Seen& seen) {
    return {seen.box.x + seen.box.width / 2.f, seen.box.y + seen.box.height / 2.f};
}

TEST(CoinCounter, ShotsShowTheButtonWithItsFreeCoinsAndTheBonusDisplayAlone) {
    {
        // This backend is chosen because the test reads pixels from the saved picture; the other
        // tests keep the headless default.
        CounterScene scene(Scenario::Backend::Offscreen);
        CounterScene::coins().curTapPoints = 37;
        bonusCoins();
        scene.freeCoins(7, 5 * 60);
        auto counter = scene.counter();
        scene.game.advance(0.1);
        const std::string png = std::string(VELTRINO_TEST_OUTPUT_DIR) + "/coin_counter_button.png";
        scene.game.savePng(png);
        EXPECT_EQ(scene.game.labelText("coinCounterLabel"), "37");
        // A little over five of the twenty minutes have passed. Just under fifteen are left, which
        // shows as 14 whole minutes.
        EXPECT_EQ(scene.game.labelText("freeCoinCountdown"), ":14");
        // Seven coins fill the places from the right, which leaves 10 - 7 = 3 outlines at the
        // left. The first and the last icon are thus sure to differ in the picture.
        EXPECT_EQ(scene.iconRow(*counter), "...ooooooo");
        EXPECT_FALSE(goldAt(png, centre(*scene.game.see("freeCoin1")))) << "an outline";
        EXPECT_TRUE(goldAt(png, centre(*scene.game.see("freeCoin10")))) << "a coin";
        // An empty place reads at 24 units: a strong ink ring round a grey disc, not a faint ring on white.
        const engine::Point empty = centre(*scene.game.see("freeCoin1"));
        EXPECT_LT(brightnessAt(png, {empty.x - 10.f, empty.y}), 110) << "the ring";
        EXPECT_LT(brightnessAt(png, {empty.x - 5.f, empty.y}), 225) << "the disc";
        const auto button = scene.game.see("veltrinoCoinCounterBtn");
        ASSERT_TRUE(button.has_value());
        EXPECT_GT(button->box.x, 480.f) << "the top right corner";
        EXPECT_LT(button->box.y, 30.f);
        const auto plate = scene.game.see("veltrinoCoinFreeCoinsContainer");
        ASSERT_TRUE(plate.has_value());
        EXPECT_GE(plate->box.y, button->box.y + button->box.height) << "the plate below the button";
    }
    {
        CounterScene scene(Scenario::Backend::Offscreen);
        CounterScene::coins().curTapPoints = 37;
        bonusCoins();
        scene.freeCoins(7, 5 * 60);
        // The same seven free coins are stored, but in this state the counter shows the bonus
        // balance alone: no plate, no countdown and no icons.
        auto counter = scene.counter(std::nullopt, Counter::coinsDisplayObjectState_AsBonusDisplay);
        scene.game.advance(0.1);
        const std::string png = std::string(VELTRINO_TEST_OUTPUT_DIR) + "/coin_counter_bonus.png";
        scene.game.savePng(png);
        EXPECT_EQ(scene.game.labelText("coinCounterLabel"), "37");
        EXPECT_FALSE(scene.game.see("veltrinoCoinFreeCoinsContainer").has_value());
        EXPECT_FALSE(scene.game.see("freeCoinCountdown").has_value());
        EXPECT_EQ(scene.iconRow(*counter), "");
        const auto button = scene.game.see("veltrinoCoinCounterBtn");
        ASSERT_TRUE(button.has_value());
        // The coin drawn at the left of the display.
        EXPECT_TRUE(goldAt(png, {button->box.x + 36.f, button->box.y + 40.f}));
    }
}

TEST(CoinCounter, TheHomeScreenFetchesTheBalanceAnewAndOtherScreensShowTheCachedOne) {
    struct Case {
        std::optional<std::string_view> screen;
        const char* labelAtOnce;
        std::vector<std::string> walletCalls;
        const char* label;
        // A counter that is given a screen name stores it as the previous screen. One without a
        // name leaves the stored value alone, so the way back from the coins screen is kept.
        const char* previousScreen;
    };
    const Case cases[] = {
        {"IndexScreen", "...", {"balance"}, "50", "IndexScreen"},
        {"Prepare", "37", {}, "37", "Prepare"},
        {std::nullopt, "37", {}, "37", "ChooseOpponent"},  // the coins screen's counter names none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen.value_or("no screen")));
        CounterScene scene;
        FakeVirtualCurrencyService& wallet = bonusCoins();
        // The wallet's 50 and the cached 37 differ on purpose, so the label tells which of the two
        // was used. On the home screen it shows dots until the wallet has answered.
        wallet.balance = 50;
        CounterScene::coins().curTapPoints = 37;
        scene.game.store().set(keys::previousScreenString, std::string("ChooseOpponent"));
        auto counter = scene.counter(c.screen);
        EXPECT_EQ(scene.game.labelText("coinCounterLabel"), c.labelAtOnce);
        wallet.requests.settleAll();
        EXPECT_EQ(wallet.calls, c.walletCalls);
        EXPECT_EQ(scene.game.labelText("coinCounterLabel"), c.label);
        EXPECT_EQ(scene.game.store().text(keys::previousScreenString), c.previousScreen);
    }
}

TEST(CoinCounter, ATapOpensTheCoinsScreenOnceAndInExhibitionShowsTheDemoEveryTime) {
    {
        CounterScene scene;
        bonusCoins();
        scene.counter();
        scene.game.tap(centre(*scene.game.see("veltrinoCoinCounterBtn")));
        scene.game.advance(1.1);
        EXPECT_EQ(scene.game.screenName(), "CoinsScreen");
        EXPECT_THAT(scene.game.dialogs().alerts(), IsEmpty());
    }
    {
        CounterScene scene;
        bonusCoins();
        CounterScene::coins().curTapPoints = 37;
        scene.freeCoins(3, 5 * 60);
        // The last argument turns exhibition on. The label and the icons then ignore the 37 and
        // the 3 set above.
        auto counter = scene.counter("Prepare", Counter::coinsDisplayObjectState_AsBonusDisplay, true);
        EXPECT_EQ(scene.game.labelText("coinCounterLabel"), "MAX");
        EXPECT_EQ(scene.iconRow(*counter), "oooooooooo") << "a full row, whatever is stored";
        EXPECT_EQ(scene.game.labelText("freeCoinCountdown"), "");
        // Two taps give two alerts and no change of screen, so a tap must not use the button up in
        // this mode.
        for (int tap = 0; tap < 2; ++tap) {
            scene.game.tap(centre(*scene.game.see("veltrinoCoinCounterBtn")));
            scene.game.advance(0.1);
        }
        EXPECT_EQ(scene.game.screenName(), "GameOver");
        ASSERT_EQ(scene.game.dialogs().alerts().size(), 2U);
        EXPECT_EQ(scene.game.dialogs().alerts()[1].title, Counter::demoTitle);
        EXPECT_EQ(scene.game.dialogs().alerts()[1].message, Counter::demoMessage);
        EXPECT_EQ(scene.storedCount(), 3) << "the store keeps its count";
    }
}

TEST(CoinCounter, ARewardIsAwardedAndCelebratedWithoutWaitingForTheWallet) {
    CounterScene scene;
    FakeVirtualCurrencyService& wallet = bonusCoins();
    wallet.balance = 5;
    auto counter = scene.counter("AdvanceStage", Counter::coinsDisplayObjectState_AsBonusDisplay);
    wallet.requests.settleAll();
    wallet.calls.clear();
    counter->addCoin({app::CoinReward::Kind::StageAdvance, 317, 2});
    EXPECT_TRUE(scene.game.see("coinCelebration").has_value());
    // The celebration starts at once, but the label keeps the known 5 until the wallet has
    // answered. The award then adds one coin, which makes 6; the 317 is not an amount.
    EXPECT_EQ(scene.game.labelText("coinCounterLabel"), "5");
    wallet.requests.settleAll();
    EXPECT_EQ(wallet.calls, std::vector<std::string>{"award stage 317 2"});
    EXPECT_EQ(scene.game.labelText("coinCounterLabel"), "6");
    // The celebration has to take itself off the screen in about five seconds.
    scene.game.advance(5.1);
    EXPECT_FALSE(scene.game.see("coinCelebration").has_value());
}

TEST(CoinCounter, NotEnoughCoinsOnIosShowsThePlainText) {
    CounterScene scene;
    bonusCoins();
    scene.game.platform().manufacturer = "Apple iOS";
    scene.freeCoins(0, 5 * 60);
    // With no free coin and no cached balance even the price of one coin cannot be met. The alert
    // opens within the call, without any game time passing.
    scene.counter()->takeCoin(0.f, 0.f, [] {});
    ASSERT_NE(scene.game.dialogs().open(), nullptr);
    EXPECT_EQ(scene.game.dialogs().open()->message,
              "You don't have enough coins.\nGrab a bonus coin pack below to stay in the game, or wait for "
              "the free "
              "coins timer to give you more.\n\nAll coin packs go directly to supporting Veltrino!");
}

TEST(CoinCounter, TheGamesListCountsOnFromThePairTheServiceKept) {
    Scenario game;
    bonusCoins();
    game.store().set(keys::uid, std::int64_t{42});
    game.store().set(keys::signedInWithEmail, true);
    // A stale full row on this device. The pair from the service has to replace it, or the counter
    // would show ten coins.
    game.store().set(keys::currentFreeCoins, std::int64_t{10});
    // Paid for on another device 45 min 30 s ago, with 3 free coins left.
    const std::int64_t paid = game.clock().wallMillis() - (45 * 60 + 30) * 1000;
    // Scripted before startUp, because the game checks in while it starts.
    game.service().answer("checkIn",
                          ScriptedGameService::result(amf::Array{
                              amf::Array{},
                              amf::Array{amf::Object{{"currentFreeCoins", 3},
                                                     {"coinRegenStartDate", app::formatDateText(paid, 0)}}},
                              2, 2}));
    game.startUp();
    game.advance(1.2);
    ASSERT_EQ(game.screenName(), "IndexScreen");
    // The home screen builds this counter itself, so it is looked up by its name among the
    // screen's children.
    const auto* counter = dynamic_cast<const Counter*>(
        game.game().root().navigator()->activeScreen()->childByName("coinsDisplay"));
    ASSERT_NE(counter, nullptr);
    // 45 minutes 30 seconds hold two full periods, so 3 + 2 = 5 coins. 5 minutes 30 seconds of the
    // third have run, which leaves 14 whole minutes on the countdown.
    EXPECT_EQ(game.store().integer(keys::currentFreeCoins), 5);
    EXPECT_EQ(game.labelText("freeCoinCountdown"), ":14");
    EXPECT_EQ(iconRow(game, *counter), ".....ooooo");
    EXPECT_EQ(game.store().text(keys::previousScreenString), "IndexScreen");
}

}  // namespace
}  // namespace veltrino::support
