/*
 * Plays the preparation screen from choosing power-ups to the start of the turn, and checks coins,
 * lives, phase, dialogs and the screen that follows. Preparing fills the shared game state and the
 * store; a test adjusts them and then calls show(), because the screen takes its starting values
 * from there. A press on the start button takes free coins at once, while the phase and the chosen
 * items are written after kPaying seconds of game time and the board slides in after that. Tests
 * therefore check in steps, advancing the clock between them.
 */
#include "app/Screens/gameplay/Prepare.h"
#include "app/Veltrino.h"
#include "app/core/GameAssets.h"
#include "app/core/RootClass.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/service/ServiceRecords.h"
#include "app/helpers/service/TimeoutHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/model/RandomOpponent.h"
#include "app/objects/CoinsDisplayObject.h"
#include "engine/core/StageViewport.h"
#include "engine/sdl/PixelImage.h"
#include "engine/widgets/AlertDialog.h"
#include "tests/app/Screens/gameplay/turn_flow_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veltrino::support {
namespace {

namespace keys = app::profile_keys;
using Game = app::CurrentGameManager;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// The default opponent. The greeting test swaps in an unjoined random one before show(), which is
// what brings up the random game dialog.
const app::OpponentData kRival{77, "rival", "", "Robin Rival", "Robin", "", 3};

// The preparation screen of the running game 317 (or a new one), the lesson already seen.
struct Preparing {
    // The counter's payment animation, after which the turn starts.
    static constexpr double kPaying = 2.6;

    Scenario game;
    // Points at the process-wide game state, not at a copy. Two Preparing objects in one test
    // share it, and the later constructor overwrites what the earlier one had set.
    Game* state = nullptr;

    explicit Preparing(int lives, bool newGame = false,
                       Scenario::Backend backend = Scenario::Backend::Headless)
        : game(backend) {
        game.startUp();
        signInPlayer(game);
        // While this key is set the lesson dialog stays away and cannot cover the buttons. Tests
        // of the lesson remove the key again before show().
        game.store().set(keys::firstTimeEver, true);
        state = &freshGame();
        state->id = 317;
        state->newGame = newGame;
        state->lives = lives;
        state->gameStage = 2;
        state->currentMaxBeats = 14;
        // The starting phase decides what a paid turn becomes: prepareToRecord leads to record,
        // prepareToPlay leads to playWatch.
        state->setCurrentPhase(newGame ? Game::gamePhase_prepareToRecord : Game::gamePhase_prepareToPlay);
        state->setOpponentData(kRival);
        // Ten is also the figure paid() subtracts from, so a test that stores another number of
        // coins has to check the store itself.
        game.store().set(keys::currentFreeCoins, std::int64_t{10});
        bonusCoins();
        // The helper belongs to the process and outlives a Scenario, so a figure set by an earlier
        // test is wiped here.
        app::AdsPurchasesHelper::getInstance().curTapPoints = 0;
        // Cleared last, so reports made during this setup do not reach the expectations of the
        // test.
        analyticsReports();
    }
    // The coins the counter has taken for the turn, all free ones here.
    [[nodiscard]] std::int64_t paid() {
        // With 7 coins left the result is 3. A missing key counts as ten coins and gives 0.
        return 10 - game.store().integer(keys::currentFreeCoins).value_or(10);
    }
    void show() { showTurnFlowScreen(game, "Prepare"); }
    // The short wait lets the press take effect but stays far below kPaying, so a test can still
    // look at the state while the coins are flying.
    void press(std::string_view name) {
        tapOn(game, name);
        game.advance(0.1);
    }
};

// Keeps the reports of used items and cuts the prefix, which is 23 characters long: "event
// GamePlay/useItem/Heart" becomes "Heart". The order of the reports is kept.
std::vector<std::string> useItemEvents() {
    std::vector<std::string> events;
    for (const std::string& report : reported()) {
        if (report.starts_with("event GamePlay/useItem/")) events.push_back(report.substr(23));
    }
    return events;
}

// A turn costs one coin plus one for each chosen item, and the number in the start button's name
// is that total: Redemption and Synth show startBtn3 and take 3 of the 10 coins. Three lives keep
// the heart offer out of these cases.
TEST(Prepare, EachChoiceSetsTheCostOnTheStartButtonAndIsWrittenWhenThePaidTurnStarts) {
    struct Case {
        const char* what;
        std::vector<const char*> presses;
        const char* startButton;
        int extraCoins;
        std::optional<std::string> playItem;
        std::optional<std::string> recordItem;
        std::vector<std::string> events;
    };
    // Blackout and Redemption fill the play item, Synth, FireBeats and StrobeLight the record
    // item, and each of the two holds one choice at most. The stored string cannot be derived from
    // the button: ItemBtn_Blackout stores item_Blackout, ItemBtn_Redemption stores
    // itemBtn_Redemption and ItemBtn_FireBeats stores flameBeats.
    const Case cases[] = {
        {"nothing", {}, "startBtn1", 0, "", "", {}},
        {"Blackout", {"ItemBtn_Blackout"}, "startBtn2", 1, "item_Blackout", "", {"Blackout"}},
        {"Redemption and Synth",
         {"ItemBtn_Redemption", "ItemBtn_Synth"},
         "startBtn3",
         2,
         "itemBtn_Redemption",
         "blipSideSynth",
         {"Redemption", "Synth"}},
        {"a second play power-up replaces the first",
         {"ItemBtn_Redemption", "ItemBtn_Blackout"},
         "startBtn2",
         1,
         "item_Blackout",
         "",
         {"Blackout"}},
        {"a second press drops the choice",
         {"ItemBtn_Blackout", "ItemBtn_Blackout"},
         "startBtn1",
         0,
         "",
         "",
         {}},
        {"FireBeats", {"ItemBtn_FireBeats"}, "startBtn2", 1, "", "flameBeats", {"FireBeats"}},
        {"StrobeLight after Synth",
         {"ItemBtn_Synth", "ItemBtn_StrobeLight"},
         "startBtn2",
         1,
         "",
         "StrobeLight",
         {"StrobeLight"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preparing prepare(3);
        prepare.state->playItemInUse = "item_Blackout";  // an earlier turn's never carries over
        prepare.show();
        for (const char* name : c.presses) prepare.press(name);
        EXPECT_TRUE(prepare.game.see(c.startButton));
        prepare.press(c.startButton);
        // The coins leave the store with the press, before the phase changes; the checks after
        // kPaying cover what is written later.
        EXPECT_EQ(prepare.paid(), 1 + c.extraCoins);
        EXPECT_EQ(prepare.state->currentPhase, Game::gamePhase_prepareToPlay) << "the coin flies first";
        prepare.game.advance(Preparing::kPaying);
        EXPECT_EQ(prepare.state->currentPhase, Game::gamePhase_playWatch);
        EXPECT_EQ(prepare.state->playItemInUse, c.playItem);
        EXPECT_EQ(prepare.state->recordItemInUse, c.recordItem);
        EXPECT_EQ(prepare.state->lives, 3);
        // Items are reported when the turn starts, not when they are pressed: Redemption followed
        // by Blackout reports Blackout alone, and a dropped choice reports nothing.
        EXPECT_THAT(useItemEvents(), ElementsAreArray(c.events));
        // The board needs its own slide after the payment, so its name is checked a good second
        // later than the phase.
        prepare.game.advance(1.1);
        EXPECT_EQ(prepare.game.screenName(), "GameBoard");
    }
}

TEST(Prepare, AHeartGivesALifeBackBeforeTheBoardAndNeverAFourth) {
    Preparing prepare(3);
    prepare.show();
    prepare.press("ItemBtn_Heart");
    ASSERT_TRUE(prepare.game.dialogs().open());
    EXPECT_EQ(prepare.game.dialogs().open()->title, app::Prepare::livesFullTitle);
    prepare.game.dialogs().press("OK");
    EXPECT_TRUE(prepare.game.see("startBtn1")) << "refused: nothing chosen";

    // This constructor resets the shared game state, so from here on the first object's state
    // pointer sees these two lives as well.
    Preparing two(2);
    two.show();
    two.press("ItemBtn_Heart");
    two.press("ItemBtn_FireBeats");
    two.press("startBtn3");
    // One coin for the turn, one for the heart and one for FireBeats.
    EXPECT_EQ(two.paid(), 3);
    two.game.advance(Preparing::kPaying);
    EXPECT_EQ(two.state->lives, 3);
    EXPECT_THAT(useItemEvents(), ElementsAre("Heart", "FireBeats"));
    // The life is already added when the payment ends, but the screen stays for the pulse: it is
    // still there 3.5 seconds later and has given way to the board after 5.5.
    two.game.advance(3.5);
    EXPECT_EQ(two.game.screenName(), "Prepare") << "the heart's pulse runs first";
    two.game.advance(2.0);
    EXPECT_EQ(two.game.screenName(), "GameBoard");
}

// The offer needs fewer than three lives and no choice in either row; a record power-up alone
// keeps it away. Accepting with two lives pays 1 + 1 = 2 coins and ends with three lives.
// Declining or dismissing pays the single coin and leaves the lives as they were.
TEST(Prepare, LowLivesAndNothingChosenBringTheHeartOfferOnce) {
    struct Case {
        const char* what;
        int lives;
        const char* recordChoice;  // or null
        const char* title;         // of the offer, or null for none
        const char* answer;
        int extraCoins;
        int livesAfter;
    };
    const Case cases[] = {
        {"two lives, accepted", 2, nullptr, "Only 2 lives left!", "Use heart!", 1, 3},
        {"one life, declined", 1, nullptr, "Only 1 life left!", "No thanks.", 0, 1},
        {"one life, dismissed", 1, nullptr, "Only 1 life left!", nullptr, 0, 1},
        {"a record power-up chosen", 2, "ItemBtn_Synth", nullptr, nullptr, 1, 2},
        {"three lives", 3, nullptr, nullptr, nullptr, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preparing prepare(c.lives);
        prepare.show();
        if (c.recordChoice != nullptr) prepare.press(c.recordChoice);
        // Tapped without press(), so no game time passes: the offer, or the payment when there is
        // none, has to follow from the tap itself.
        tapOn(prepare.game, c.recordChoice != nullptr ? "startBtn2" : "startBtn1");
        if (c.title != nullptr) {
            ASSERT_TRUE(prepare.game.dialogs().open());
            EXPECT_EQ(prepare.game.dialogs().open()->title, c.title);
            EXPECT_EQ(prepare.game.dialogs().open()->message, app::Prepare::heartOfferMessage);
            EXPECT_EQ(prepare.paid(), 0) << "nothing is paid before the answer";
            if (c.answer != nullptr) {
                prepare.game.dialogs().press(c.answer);
            } else {
                prepare.game.dialogs().dismiss();
            }
        }
        // The answer leads straight on to the payment. The start button is not tapped a second
        // time, and the offer must not come back in between.
        EXPECT_EQ(prepare.game.dialogs().open(), nullptr) << "offered once";
        EXPECT_EQ(prepare.paid(), 1 + c.extraCoins);
        prepare.game.advance(Preparing::kPaying);
        EXPECT_EQ(prepare.state->lives, c.livesAfter);
    }
}

TEST(Prepare, ATurnThatCannotBePaidStartsNothingAndOpensTheCoinsScreen) {
    Preparing prepare(3);
    // One coin against a cost of two: the turn alone could be paid, the turn with Blackout cannot.
    prepare.game.store().set(keys::currentFreeCoins, std::int64_t{1});
    prepare.show();
    prepare.press("ItemBtn_Blackout");
    prepare.press("startBtn2");
    ASSERT_TRUE(prepare.game.dialogs().open());
    EXPECT_EQ(prepare.game.dialogs().open()->title, app::CoinsDisplayObject::notEnoughTitle);
    EXPECT_EQ(prepare.game.store().integer(keys::currentFreeCoins), 1) << "taken whole or not at all";
    // Nobody answers the dialog here; time alone brings the coins screen, and it is the same time
    // a successful payment would have needed to start the turn.
    prepare.game.advance(Preparing::kPaying);
    EXPECT_EQ(prepare.game.screenName(), "CoinsScreen");
    EXPECT_EQ(prepare.state->currentPhase, Game::gamePhase_prepareToPlay);
    EXPECT_EQ(prepare.state->playItemInUse, "");
    EXPECT_THAT(useItemEvents(), IsEmpty());
}

// The coin is gone from the moment of the press, while the turn begins only after the flight.
// Leaving in between would cost the coin without giving a turn, so neither the button nor the key
// may interrupt it.
TEST(Prepare, BackWhileTheCoinsFlyIsRefusedSoAPaidTurnAlwaysStarts) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "by the key" : "by the button");
        Preparing prepare(3);
        prepare.show();
        prepare.press("startBtn1");
        ASSERT_EQ(prepare.paid(), 1);
        if (key) {
            prepare.game.back();
        } else {
            tapOn(prepare.game, "logoBackBtn");
        }
        // Covers the flight and the slide to the board, 3.7 seconds together. The check of left()
        // shows that the key did not close the game either.
        prepare.game.advance(Preparing::kPaying + 1.1);
        EXPECT_FALSE(prepare.game.left());
        EXPECT_EQ(prepare.game.screenName(), "GameBoard");
        EXPECT_EQ(prepare.state->currentPhase, Game::gamePhase_playWatch);
    }
}

TEST(Prepare, AWalletOutOfReachTakesNothingAndTheTurnCanBeStartedAgain) {
    Preparing prepare(3);
    // Without free coins the cost falls on the bonus wallet, whose service can fail or answer
    // late.
    prepare.game.store().set(keys::currentFreeCoins, std::int64_t{0});
    FakeVirtualCurrencyService& wallet = bonusCoins();
    wallet.balance = 5;
    prepare.show();
    wallet.requests.settleAll();
    // Set after the open requests are settled, so the figure is five at the press whatever those
    // answers wrote.
    app::AdsPurchasesHelper::getInstance().curTapPoints = 5;
    prepare.press("startBtn1");
    // After the failed tries the wallet still holds five coins, the player stays on this screen
    // and a toast tells them so.
    failEverySpendTry();
    prepare.game.advance(0.1);
    EXPECT_EQ(prepare.game.screenName(), "Prepare");
    EXPECT_EQ(wallet.balance, 5);
    EXPECT_THAT(prepare.game.dialogs().toasts(),
                Contains(std::string(app::CoinsDisplayObject::spendUnreachedToast)));

    // The same button has to work again after the failure. This time the request is answered, and
    // one coin leaves the wallet: 5 becomes 4.
    prepare.press("startBtn1");
    wallet.requests.settleAll();
    prepare.game.advance(Preparing::kPaying + 1.1);
    EXPECT_EQ(wallet.balance, 4);
    EXPECT_EQ(prepare.game.screenName(), "GameBoard");
}

// In a new game there is nothing to play back yet, so pressing Redemption changes neither the cost
// nor the play item. The record row works as usual: StrobeLight raises the cost to two coins and
// is stored when recording starts.
TEST(Prepare, ANewGameKeepsThePlayRowForNextTurnAndStartsRecording) {
    Preparing prepare(3, true);
    prepare.show();
    EXPECT_EQ(prepare.game.labelText("playNextTurnText"), app::Prepare::playNextTurnText);
    prepare.press("ItemBtn_Redemption");
    EXPECT_TRUE(prepare.game.see("startBtn1")) << "the play row does not react";
    prepare.press("ItemBtn_StrobeLight");
    prepare.press("startBtn2");
    prepare.game.advance(Preparing::kPaying);
    EXPECT_EQ(prepare.state->currentPhase, Game::gamePhase_record);
    EXPECT_EQ(prepare.state->playItemInUse, "");
    EXPECT_EQ(prepare.state->recordItemInUse, "StrobeLight");
}

TEST(Prepare, TheLessonIsShownOncePerInstallationAndFollowsTheRandomGameGreeting) {
    Preparing prepare(3, true);
    // With the lesson unseen and a random opponent not yet joined, two dialogs are due. They come
    // one after the other, the greeting first.
    prepare.game.store().remove({keys::firstTimeEver});
    prepare.state->setOpponentData(app::unjoinedRandomOpponent());
    prepare.show();
    ASSERT_TRUE(prepare.game.dialogs().open());
    EXPECT_EQ(prepare.game.dialogs().open()->title, app::Prepare::randomGameTitle);
    prepare.game.dialogs().press("OK");
    // The lesson follows about a second after the greeting is closed: nothing is open at 0.9
    // seconds, and it is there at 1.1.
    prepare.game.advance(0.9);
    EXPECT_EQ(prepare.game.dialogs().open(), nullptr);
    prepare.game.advance(0.2);
    ASSERT_TRUE(prepare.game.dialogs().open());
    EXPECT_EQ(prepare.game.dialogs().open()->title, app::Prepare::lessonTitle);
    // The key is written as the lesson opens, before OK is pressed, so closing the game at this
    // point would not bring it back.
    EXPECT_TRUE(prepare.game.store().isSet(keys::firstTimeEver));
    prepare.game.dialogs().press("OK");

    // Coming back builds the screen afresh: the running game greets with nothing.
    prepare.state->newGame = false;
    prepare.state->setOpponentData(kRival);
    prepare.press("itemHelpBtn");
    prepare.game.advance(1.1);
    ASSERT_EQ(prepare.game.screenName(), "HelpScreen");
    tapOn(prepare.game, "logoBackBtn");
    prepare.game.advance(1.1);
    ASSERT_EQ(prepare.game.screenName(), "Prepare");
    EXPECT_EQ(prepare.game.dialogs().open(), nullptr);
    // The recorder keeps closed alerts too. Two in total are the greeting and the lesson, so the
    // return from the help screen added none.
    EXPECT_EQ(prepare.game.dialogs().alerts().size(), 2U);

    // With no greeting ahead of it, the lesson is already open when show() returns.
    Preparing first(3);
    first.game.store().remove({keys::firstTimeEver});
    first.show();
    ASSERT_TRUE(first.game.dialogs().open());
    EXPECT_EQ(first.game.dialogs().open()->title, app::Prepare::lessonTitle);
}

// The lesson as the game's own dialog draws it with the game's fonts: the card holds the whole text,
// down to its last line, with nothing left to scroll to.
TEST(Prepare, TheLessonShowsWholeInItsDialog) {
    Preparing first(3, false, Scenario::Backend::Offscreen);
    first.game.store().remove({keys::firstTimeEver});
    first.show();
    const RecordingDialogs::Alert* lesson = first.game.dialogs().open();
    ASSERT_NE(lesson, nullptr);
    const app::GameAssets& assets = first.game.game().root().gameAssets();
    // The recorder keeps an alert's text and draws nothing, so the recorded lesson goes into a
    // real dialog with the game's fonts, laid on the overlay above the screen.
    const auto dialog = std::make_shared<engine::AlertDialog>(
        engine::DialogRequest{lesson->message, lesson->title, lesson->buttons, lesson->dismissable, {}},
        engine::WidgetFonts{assets.RobotoRegularFont(), assets.RobotoBoldFont()}, first.game.platform(),
        engine::kStageWidth, engine::kStageHeight);
    first.game.stage().overlayLayer().addChild(dialog);
    EXPECT_EQ(dialog->messageView().maxScroll(), 0.f);
    const engine::Rect card = dialog->card().bounds(nullptr);
    EXPECT_GE(card.y, 0.f);
    EXPECT_LE(card.bottom(), engine::kStageHeight);

    const auto shot = std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "prepare_lesson.png";
    first.game.savePng(shot);
    const sdl::PixelImage image = sdl::loadPng(shot);
    // Bounds are in stage units and the PNG is in window pixels, so each sampled point passes
    // through this viewport first.
    const engine::StageViewport fitted = engine::fitStage(engine::kDesignWidth, engine::kDesignHeight);
    // The darkest channel along a row of the stage across the text's width.
    const auto darkest = [&](float y) {
        // Starts at white and keeps the lowest of red, green and blue, so a single dark letter
        // pixel is enough to mark the row. The 60 units left out on both sides keep the samples
        // away from the card's edges.
        int least = 0xFF;
        for (int x = static_cast<int>(card.x) + 60; x < static_cast<int>(card.right()) - 60; ++x) {
            const engine::Point at = fitted.toWindow({static_cast<float>(x), y});
            const std::uint8_t* p = image.at(static_cast<int>(at.x), static_cast<int>(at.y));
            least = std::min({least, int{p[0]}, int{p[1]}, int{p[2]}});
        }
        return least;
    };
    const engine::Rect text = dialog->messageView().bounds(nullptr);
    // Counts the rows with ink among the lowest 30 of the text. Requiring more than five asks for
    // the height of real letters; a cut-off last line would leave these rows light.
    int inkedRows = 0;
    for (int up = 1; up <= 30; ++up)
        inkedRows += darkest(text.bottom() - static_cast<float>(up)) < 0x80 ? 1 : 0;
    EXPECT_GT(inkedRows, 5) << "the last line is drawn at the bottom of the text";
    EXPECT_GT(darkest(text.bottom() + 8.f), 0xD0) << "nothing below the text but the card";
}

// Leaving a joined random game has to tell the service first, and the screen waits for that
// answer. Every other game goes straight to the index screen without a call.
TEST(Prepare, BackingOutGivesAJoinedRandomGameBackToTheQueueAndSendsNothingOtherwise) {
    struct Case {
        const char* what;
        bool joinedRandomGame;
        bool key;
    };
    for (const Case& c : {Case{"a joined random game, by the button", true, false},
                          Case{"a joined random game, by the key", true, true},
                          Case{"any other game, by the button", false, false},
                          Case{"any other game, by the key", false, true}}) {
        SCOPED_TRACE(c.what);
        Preparing prepare(3);
        prepare.state->resetRandomGameIfTheyGoBack = c.joinedRandomGame;
        // The first call is met with silence and the later ones with a false result, so one case
        // covers both the timeout with its retry and a refusal from the service.
        prepare.game.service().answerNext("cancelRandomGame", ScriptedGameService::silence());
        prepare.game.service().answer("cancelRandomGame", ScriptedGameService::result(false));
        prepare.show();
        if (c.key) {
            prepare.game.back();
        } else {
            tapOn(prepare.game, "logoBackBtn");
        }
        prepare.game.advance(1.1);
        EXPECT_FALSE(prepare.game.left());
        if (!c.joinedRandomGame) {
            EXPECT_THAT(prepare.game.service().methods(), Not(Contains("cancelRandomGame")));
            EXPECT_EQ(prepare.game.screenName(), "IndexScreen");
            continue;
        }
        EXPECT_THAT(prepare.game.dialogs().toasts(), ElementsAre("Canceling random game..."));
        EXPECT_EQ(prepare.game.screenName(), "Prepare") << "waiting for the answer";
        // The constant is in milliseconds and the clock advances in seconds. Once the time is up,
        // the connection error button offers the retry.
        prepare.game.advance(app::TimeoutHelper::defaultTimeMs / 1000.0);
        tapOn(prepare.game, "connectionErrorBtn");
        prepare.game.advance(1.1);
        const auto& calls = prepare.game.service().calls();
        ASSERT_GE(calls.size(), 2U);
        EXPECT_EQ(calls[1].method, "cancelRandomGame") << "the retry";
        // The retry must name the same game, 317, or another one would be given back.
        EXPECT_EQ(calls[1].arguments, calls[0].arguments);
        EXPECT_EQ(app::service_records::integerOf(calls[1].arguments[0]), 317);
        EXPECT_EQ(prepare.game.screenName(), "IndexScreen") << "any answer will do";
    }
}

TEST(Prepare, ThePageShowsTheScoreRowsAndCostAndResetsTheBeatStyle) {
    Preparing prepare(2, false, Scenario::Backend::Offscreen);
    // Styles left over from an earlier turn; building the screen puts both back to their defaults
    // before anything is chosen.
    prepare.game.store().set(keys::beatSoundName, std::string("blipSideSynth"));
    prepare.game.store().set(keys::beatGlowStyle, std::string("flameBeats"));
    prepare.show();
    EXPECT_EQ(prepare.game.store().text(keys::beatSoundName), "8Bit");
    EXPECT_EQ(prepare.game.store().text(keys::beatGlowStyle), "normal");
    EXPECT_THAT(reported(), ElementsAre("view Prepare"));
    EXPECT_EQ(prepare.game.labelText("beatsFigure"), "14");
    EXPECT_EQ(prepare.game.labelText("stageFigure"), "2");
    // One item from each row, so startBtn3 is the start button that has to be found in the
    // picture.
    prepare.press("ItemBtn_Redemption");
    prepare.press("ItemBtn_Synth");
    const std::string shot = std::string(VELTRINO_TEST_OUTPUT_DIR) + "/prepare.png";
    prepare.game.savePng(shot);
    for (const char* name : {"scoreBoard", "itemHelpBtn", "ItemBtn_Heart", "ItemBtn_Synth", "playHeader",
                             "recordHeader", "startBtn3", "logoBackBtn", "veltrinoCoinCounterBtn"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(drawnAt(shot, centreOf(prepare.game, name)));
    }
}

}  // namespace
}  // namespace veltrino::support
