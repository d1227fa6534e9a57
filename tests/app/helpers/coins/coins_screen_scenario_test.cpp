/*
 * Runs the coins screen inside a scripted game and checks what the player sees, what the profile
 * store keeps and what the fake services were asked. A CoinsScene starts the game with a known
 * player and balance. A test then prepares stored values, opens the screen, taps or goes back, and
 * reads elements by name. Time is moved on with advance, and pending wallet or billing requests
 * are answered with settleAll, so preparing, opening, advancing and settling must keep that order.
 * The analytics recorder and AdsPurchasesHelper are shared by the whole process, so the scene sets
 * anew what it relies on.
 */
#include "app/Screens/CoinsScreen.h"
#include "app/Veltrino.h"
#include "app/core/AppServices.h"
#include "app/core/RootClass.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/objects/CoinsDisplayObject.h"
#include "engine/screens/ScreenNavigator.h"
#include "tests/app/helpers/coins/coin_pixels.h"
#include "tests/support/fakes/RecordingAnalytics.h"
#include "tests/support/scenario/BonusCoins.h"
#include "tests/support/scenario/Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace veltrino::support {
namespace {

namespace keys = app::profile_keys;
using ::testing::Contains;

constexpr std::int64_t kSecond = 1000;
constexpr const char* kHurry = "Hurry! This special ends in ";

// The analytics singleton reporting to a recorder, once per process.
RecordingAnalytics& analytics() {
    // The static initialiser runs on the first call and the recorder then outlives the scenes, so
    // reports pile up across tests until open() clears them.
    static const std::shared_ptr<RecordingAnalytics> recorder = [] {
        auto made = std::make_shared<RecordingAnalytics>();
        app::AnalyticsHelper::getInstance().useService(made, "UA-test");
        app::AnalyticsHelper::getInstance().init();
        return made;
    }();
    return *recorder;
}

// Player 42 on the games list, about to open the coins screen.
struct CoinsScene {
    explicit CoinsScene(Scenario::Backend backend = Scenario::Backend::Headless) : game(backend) {
        game.store().set(keys::uid, std::int64_t{42});
        game.store().set(keys::username, std::string("dancer"));
        game.startUp();
        wallet.balance = 120;
        // The helper is a singleton and keeps its count from the scene before, so it is set here
        // together with the wallet: 120 is both what the screen shows first and what the wallet
        // answers.
        app::AdsPurchasesHelper::getInstance().curTapPoints = 120;
    }

    // Stored start times are counted back from the game's own clock, the one the countdowns are
    // checked against, which lets the tests expect exact seconds.
    std::int64_t now() { return game.clock().wallMillis(); }

    // Shows the coins screen and lets `seconds` pass: two frames are enough for it to be built and
    // for the service to have answered, the slide takes a second.
    void open(double seconds = 1.1) {
        // This has to come before showScreen: the first call installs the recorder, and clearing
        // leaves just the reports of this opening to be checked.
        analytics().reports.clear();
        game.game().root().navigator()->showScreen(app::RootClass::screen_CoinsScreen);
        game.advance(seconds);
    }

    // With the checked flag set the screen does not ask the service, so the special depends on the
    // stored start alone.
    void specialStartedSecondsAgo(std::int64_t seconds) {
        game.store().set(keys::checkedDataBaseForSpecialAlready, true);
        game.store().set(keys::coinsSpecialStartTime, app::DateTime{now() - seconds * kSecond});
    }

    // Empty both when the label is not shown and when it has no text, so a test cannot tell the
    // two apart here.
    [[nodiscard]] std::optional<std::string> special() {
        const auto label = game.see("specialLabel");
        return label ? label->text : std::nullopt;
    }

    // Counts over the scene's whole life, not since the last opening, so a second opening that
    // asks again gives 2.
    [[nodiscard]] long specialQueries() {
        const auto methods = game.service().methods();
        return std::count(methods.begin(), methods.end(), std::string("checkSawCoinSpecial"));
    }

    Scenario game;
    FakeVirtualCurrencyService& wallet = bonusCoins();
};

// Throws when the name is not on show, so a missing button fails the test at once instead of
// turning into a tap somewhere else. The point is in stage coordinates, as goldAt expects.
engine::Point centreOf(Scenario& game, std::string_view name) {
    const auto seen = game.see(name);
    if (!seen) throw std::logic_error("nothing named " + std::string(name) + " is shown");
    return {seen->box.x + seen->box.width / 2.f, seen->box.y + seen->box.height / 2.f};
}

// The way back comes from the stored screen name, and a missing name falls back to IndexScreen.
// The analytics event is expected to name the same screen as the one returned to.
TEST(CoinsScreen, BackReturnsToTheScreenWhoseCounterLedHereByButtonOrKey) {
    struct Case {
        const char* stored;  // empty: none
        bool byKey;
        const char* event;
        const char* back;
    };
    const Case cases[] = {
        {"ChooseOpponent", false, "event ViewCoins/from_ChooseOpponent", "ChooseOpponent"},
        {"ChooseOpponent", true, "event ViewCoins/from_ChooseOpponent", "ChooseOpponent"},
        {"", true, "event ViewCoins/from_IndexScreen", "IndexScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.byKey ? " by key" : " by button"));
        CoinsScene scene;
        // The games list shown at start-up has written its own name.
        if (*c.stored != '\0')
            scene.game.store().set(keys::previousScreenString, std::string(c.stored));
        else
            scene.game.store().remove({keys::previousScreenString});
        // Settings is shown in between so that the screen before this one differs from the stored
        // one: going back to ChooseOpponent then proves that the stored name decides.
        scene.game.game().root().navigator()->showScreen(app::RootClass::screen_SettingsScreen);
        scene.game.advance(1.1);
        scene.open();
        EXPECT_THAT(analytics().reports, Contains("UA-test view CoinsScreen"));
        EXPECT_THAT(analytics().reports, Contains(std::string("UA-test ") + c.event));
        EXPECT_EQ(scene.game.store().text(keys::previousScreenString), c.stored) << "the way back stays";
        // Drops the sounds made on the way here, so that the count of one click below belongs to
        // the way back.
        scene.game.sounds().clear();
        if (c.byKey)
            scene.game.back();
        else
            scene.game.tap(centreOf(scene.game, "logoBackBtn"));
        scene.game.advance(1.1);
        EXPECT_EQ(scene.game.screenName(), c.back);
        const auto played = scene.game.sounds().playedNames();
        EXPECT_EQ(std::count(played.begin(), played.end(), "click"), 1);
        EXPECT_FALSE(scene.game.left()) << "the platform never gets the key";
    }
}

// The day is 86400 seconds from the stored start: a start 86399 seconds ago leaves 00:00:01 and is
// over a second later, while one 90000 seconds ago is over at the first frame. A special begun by
// this opening is expected to start at 23:59:00.
TEST(CoinsScreen, TheSpecialIsAskedForOnceAndShownOnlyWithinItsDay) {
    struct Case {
        const char* what;
        std::optional<int> answer;               // the service's first value; none: it never answers
        std::optional<std::int64_t> startedAgo;  // seconds; set: asked before
        std::optional<std::string> shown;        // at the first frame
        std::optional<std::string> aSecondLater;
        bool done;
        bool checked;
    };
    const Case cases[] = {
        {"the first opening, not had before", 0, std::nullopt, "23:59:00", "23:58:59", false, true},
        {"the first opening, had before", 1, std::nullopt, std::nullopt, std::nullopt, true, true},
        {"the service does not answer", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, false},
        {"a second to go", std::nullopt, 86399, "00:00:01", std::nullopt, true, true},
        {"over while the screen was closed", std::nullopt, 90000, std::nullopt, std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoinsScene scene;
        // The scripted result is a list with one row, whose first value is 0 for a player who has
        // not had the special and 1 for one who has.
        if (c.answer)
            scene.game.service().answer(
                "checkSawCoinSpecial",
                ScriptedGameService::result(amf::Array{amf::Value(amf::Array{*c.answer})}));
        if (c.startedAgo) scene.specialStartedSecondsAgo(*c.startedAgo);
        scene.open(2 * Scenario::kFrame);
        EXPECT_EQ(scene.special(), c.shown ? std::optional(kHurry + *c.shown) : std::nullopt);
        // The 500 coin pack comes and goes with the special, so both are checked at each moment.
        EXPECT_EQ(scene.game.see("coins500Btn").has_value(), c.shown.has_value());
        scene.game.advance(1.0);
        EXPECT_EQ(scene.special(), c.aSecondLater ? std::optional(kHurry + *c.aSecondLater) : std::nullopt);
        EXPECT_EQ(scene.game.see("coins500Btn").has_value(), c.aSecondLater.has_value());
        EXPECT_EQ(scene.game.store().boolean(keys::coinSpecialsDone), c.done);
        EXPECT_EQ(scene.game.store().boolean(keys::checkedDataBaseForSpecialAlready), c.checked);
        // A stored start comes with the checked flag, hence no query. In the other cases the
        // opening asks once, even if no answer arrives.
        EXPECT_EQ(scene.specialQueries(), c.startedAgo ? 0 : 1);

        // Opening again asks the service again only when it never answered.
        scene.game.game().root().navigator()->showScreen(app::RootClass::screen_IndexScreen);
        scene.game.advance(1.1);
        scene.open();
        // Without an answer the checked flag stays unset, so the second opening asks again and the
        // total becomes 2. After an answer it stays at 1.
        EXPECT_EQ(scene.specialQueries(), c.startedAgo ? 0 : (c.checked ? 1 : 2));
    }
}

TEST(CoinsScreen, ABoughtPackIsCreditedOnceAndCelebratedOnTheOpenScreen) {
    CoinsScene scene;
    scene.open();
    FakeBillingService& store = coinStore();
    scene.game.tap(centreOf(scene.game, "coins250Btn"));
    // The second tap comes while the first purchase is still pending, and both must go through as
    // purchases of their own.
    scene.game.tap(centreOf(scene.game, "coins250Btn"));
    EXPECT_EQ(store.calls, (std::vector<std::string>{"purchase 250_coin_pack", "purchase 250_coin_pack"}));
    // Settling one side can queue requests on the other, as a finished purchase leads to a credit
    // in the wallet, so both are settled in turn until neither has anything left.
    while (!store.requests.empty() || !scene.wallet.requests.empty()) {
        store.requests.settleAll();
        scene.wallet.requests.settleAll();
    }
    EXPECT_EQ(scene.wallet.balance, 120 + 2 * 250);
    EXPECT_EQ(scene.game.labelText("coinCounterLabel"), "620");
    EXPECT_TRUE(scene.game.see("coinCelebration").has_value());
    EXPECT_THAT(analytics().reports, Contains(::testing::HasSubstr("1.99")));

    // Gone, the screen is no longer told.
    scene.game.game().root().navigator()->showScreen(app::RootClass::screen_IndexScreen);
    scene.game.advance(1.1);
    // The helper lives longer than the screen, so a callback left behind would still point at a
    // screen that has been closed.
    EXPECT_FALSE(static_cast<bool>(app::AdsPurchasesHelper::getInstance().updateCoinsScreenFunction));
}

TEST(CoinsScreen, TheBalanceIsFetchedAnewWhenTheAppComesBack) {
    CoinsScene scene;
    scene.open();
    EXPECT_EQ(scene.game.labelText("coinCounterLabel"), "120");
    scene.wallet.balance = 170;  // earned on the offer wall
    // Forgets the calls made while opening, so that the list below shows exactly one balance
    // request caused by the return.
    scene.wallet.calls.clear();
    scene.game.activation().setActive(false);
    scene.game.activation().setActive(true);
    scene.wallet.requests.settleAll();
    EXPECT_EQ(scene.wallet.calls, std::vector<std::string>{"balance"});
    EXPECT_EQ(scene.game.labelText("coinCounterLabel"), "170");
}

TEST(CoinsScreen, CoinsAnOfferCreditedShowWithTheCelebrationOnceTheWallIsLeft) {
    CoinsScene scene;
    FakeAdNetwork& ads = adNetwork();
    scene.open();
    scene.game.tap(centreOf(scene.game, "coinsEarnFreeBtn"));
    ASSERT_TRUE(ads.offerWallOpen());
    EXPECT_THAT(scene.game.sounds().playedNames(), Contains("coin1"));
    scene.wallet.balance = 145;  // the network credited an offer, server to server
    ads.closeOfferWall();
    // Closing the wall makes the screen ask for the balance. The label and the celebration follow
    // once the answer, 145 against the 120 known before, is delivered.
    scene.wallet.requests.settleAll();
    EXPECT_EQ(scene.game.labelText("coinCounterLabel"), "145");
    EXPECT_TRUE(scene.game.see("coinCelebration").has_value());
}

TEST(CoinsScreen, NotEnoughCoinsLeadsHereUnderItsDialogAndBackToThePayingScreen) {
    CoinsScene scene;
    // Overrides the 120 set by the scene. With the free coins at 0 as well, the counter has no
    // coin of either kind to take.
    app::AdsPurchasesHelper::getInstance().curTapPoints = 0;
    scene.game.store().set(keys::currentFreeCoins, std::int64_t{0});
    app::RootClass& root = scene.game.game().root();
    root.navigator()->showScreen(app::RootClass::screen_ChooseOpponent);
    scene.game.advance(1.1);
    // Taken after the slide, when ChooseOpponent is the active screen. The counter below is added
    // to it and uses its juggler.
    engine::Screen& paying = *root.navigator()->activeScreen();
    app::AppServices& services = root.services();
    auto counter = std::make_shared<app::CoinsDisplayObject>(
        app::CoinsDisplayObject::Uses{root.gameAssets(), services.device, services.store,
                                      services.gameService, services.outside.dialogs,
                                      app::AdsPurchasesHelper::getInstance(), paying.juggler()},
        *root.navigator(), app::RootClass::screen_ChooseOpponent,
        app::CoinsDisplayObject::coinsDisplayObjectState_AsBtn);
    paying.addChild(counter);
    bool ready = false;
    // The callback would report a coin taken. It must not run, neither now nor after the player
    // has come back without buying.
    counter->takeCoin(300.f, 900.f, [&ready] { ready = true; });
    scene.game.advance(1.1);
    EXPECT_EQ(scene.game.screenName(), "CoinsScreen");
    // Asserted rather than expected, because the next line reads through the pointer.
    ASSERT_NE(scene.game.dialogs().open(), nullptr);
    EXPECT_EQ(scene.game.dialogs().open()->title, app::CoinsDisplayObject::notEnoughTitle);
    scene.game.back();  // closes the dialog, which takes the key first
    scene.game.advance(0.1);
    EXPECT_EQ(scene.game.screenName(), "CoinsScreen");
    scene.game.tap(centreOf(scene.game, "logoBackBtn"));
    scene.game.advance(1.1);
    EXPECT_EQ(scene.game.screenName(), "ChooseOpponent");
    EXPECT_FALSE(ready);
}

TEST(CoinsScreen, TheFreeCoinPanelCountsItsOwnCoinsBack) {
    struct Case {
        const char* what;
        std::optional<std::int64_t> free;
        std::int64_t startedSecondsAgo;
        std::optional<std::string> countdown;  // none: the full picture instead
        std::optional<std::string> aSecondLater;
        std::int64_t stored;  // the count stored a second later
        std::int64_t storedStartSecondsAgo;
    };
    // A coin takes 1200 seconds. At 4200 seconds with 2 coins, three periods give 5 coins and
    // leave 600 seconds, so the countdown shows 00:10:00 and the stored start is 601 seconds old a
    // second later. At 1199 seconds with 9 coins, the next second fills the row and moves the
    // start to now.
    const Case cases[] = {
        {"a full row", 10, 600, std::nullopt, std::nullopt, 10, 601},
        {"nothing stored", std::nullopt, 0, std::nullopt, std::nullopt, -1, -1},
        {"five minutes into the period", 4, 300, "00:15:00", "00:14:59", 4, 301},
        {"a second to the last coin", 9, 1199, "00:00:01", std::nullopt, 10, 0},
        {"seventy minutes away", 2, 4200, "00:10:00", "00:09:59", 5, 601},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoinsScene scene;
        scene.game.store().set(keys::checkedDataBaseForSpecialAlready, true);
        // Marked as checked and done, the special stays out of this test.
        scene.game.store().set(keys::coinSpecialsDone, true);
        if (c.free) {
            scene.game.store().set(keys::currentFreeCoins, *c.free);
            scene.game.store().set(keys::coinRegenStartDate,
                                   app::DateTime{scene.now() - c.startedSecondsAgo * kSecond});
        }
        scene.open(Scenario::kFrame / 2);  // built, not a second on
        EXPECT_EQ(scene.game.see("freeCoinsFullText").has_value(), !c.countdown);
        EXPECT_EQ(scene.game.see("freeCoinCaption").has_value(), c.countdown.has_value());
        if (c.countdown) {
            EXPECT_EQ(scene.game.labelText("freeCoinDetailCountdown"), *c.countdown);
        }
        scene.game.advance(1.0 + Scenario::kFrame / 2);
        EXPECT_EQ(scene.game.see("freeCoinsFullText").has_value(), !c.aSecondLater);
        if (c.aSecondLater) {
            EXPECT_EQ(scene.game.labelText("freeCoinDetailCountdown"), *c.aSecondLater);
        }
        // The value -1 stands for nothing stored: opening the screen with an empty profile must
        // not write the defaults.
        EXPECT_EQ(scene.game.store().integer(keys::currentFreeCoins).value_or(-1), c.stored);
        const auto start = scene.game.store().dateTime(keys::coinRegenStartDate);
        EXPECT_EQ(start ? (scene.now() - start->millis) / kSecond : -1, c.storedStartSecondsAgo);
    }
}

TEST(CoinsScreen, ShotsWithAndWithoutTheSpecial) {
    for (const bool special : {false, true}) {
        SCOPED_TRACE(special ? "with the special" : "without");
        // The pixel checks at the end need a drawn picture, so this scene uses the offscreen
        // backend instead of the headless default.
        CoinsScene scene(Scenario::Backend::Offscreen);
        scene.game.store().set(keys::currentFreeCoins, std::int64_t{6});
        scene.game.store().set(keys::coinRegenStartDate, app::DateTime{scene.now() - 125 * kSecond});
        if (special)
            scene.specialStartedSecondsAgo(3600);
        else
            scene.game.store().set(keys::checkedDataBaseForSpecialAlready, true);
        scene.open();
        const std::string png =
            std::string(VELTRINO_TEST_OUTPUT_DIR) + "/coins_screen" + (special ? "_special" : "") + ".png";
        scene.game.savePng(png);
        for (const char* pack :
             {"coinsEarnFreeBtn", "coins100Btn", "coins250Btn", "coins600Btn", "coins1000Btn"}) {
            const auto button = scene.game.see(pack);
            ASSERT_TRUE(button.has_value()) << pack;
            EXPECT_GT(button->box.y, scene.game.see("promotion")->box.y) << pack << " below the promotion";
        }
        EXPECT_EQ(scene.game.see("coins500Btn").has_value(), special);
        EXPECT_EQ(scene.special(), special ? std::optional(std::string(kHurry) + "22:59:59") : std::nullopt);
        // The start is 125 seconds back and opening takes 1.1 more, so 126 whole seconds are gone:
        // 1200 - 126 = 1074 seconds, or 17:54.
        EXPECT_EQ(scene.game.labelText("freeCoinDetailCountdown"), "00:17:54");
        EXPECT_TRUE(goldAt(png, centreOf(scene.game, "freeDetailCoin10"))) << "a full coin";
        // With 6 of 10 coins the row is filled from the freeDetailCoin10 end, so freeDetailCoin1
        // is among the four still to come.
        EXPECT_FALSE(goldAt(png, centreOf(scene.game, "freeDetailCoin1"))) << "a coin to come";
    }
}

}  // namespace
}  // namespace veltrino::support
