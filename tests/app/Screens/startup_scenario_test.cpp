/*
 * Plays the whole game from boot on and checks what a player would see, hear and be asked, with
 * the service, dialogs and sounds observed through Scenario. Each test builds a Scenario of its
 * own and brings it to the first screen, either with startUp or with a script that waits for it.
 * Taps, drags, the back key and scripted service replies then push the game on, and advance or a
 * script's wait lets time pass. Results are read back from the same Scenario: the screen name,
 * named objects, played sounds, recorded service calls and whether the game was left.
 */
#include "app/Veltrino.h"
#include "app/core/AppServices.h"
#include "app/core/ProgressBar.h"
#include "app/core/RootClass.h"
#include "app/helpers/service/DatabaseHelper.h"
#include "app/platform/AlertDialogs.h"
#include "engine/display/Button.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/sdl/PixelImage.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/scenario/Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace veltrino::support {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Half of the 720 stage width, and the height at which the first screen's logo is centred. The
// script test below taps this same point, as "tap 360 592".
constexpr engine::Point kMiddle{360.f, 592.f};

TEST(StartUpScenario, TheFirstScreenShowsTheLogoInTheMiddleAndAsksTheServiceNothing) {
    Scenario game;
    game.boot();
    const auto logo = game.see("logo");
    ASSERT_TRUE(logo) << "the loading bar's logo shows while the assets load";
    EXPECT_TRUE(logo->picture);
    EXPECT_FLOAT_EQ(logo->box.x, (720.f - app::ProgressBar::kLogoWidth) / 2.f);
    EXPECT_FLOAT_EQ(logo->box.y, app::ProgressBar::kLogoTop);
    // No screen is shown before startUp, so the logo found above can only belong to the loading
    // bar. The same name is looked up again below and then finds the first screen's logo.
    EXPECT_EQ(game.screenName(), "");

    game.startUp();
    EXPECT_EQ(game.screenName(), "InitScreen");
    const auto first = game.see("logo");
    ASSERT_TRUE(first) << "the first screen's own logo";
    EXPECT_FLOAT_EQ(first->box.x + first->box.width / 2.f, kMiddle.x);
    // The vertical centre may be off by up to one unit, while the horizontal one has to match as a
    // float.
    EXPECT_NEAR(first->box.y + first->box.height / 2.f, kMiddle.y, 1.f);
    EXPECT_FALSE(game.window().hasSplash());
    EXPECT_EQ(game.window().backgroundColor(), app::Veltrino::kBackgroundColor);
    EXPECT_TRUE(game.service().calls().empty());
    EXPECT_TRUE(game.dialogs().alerts().empty());
}

TEST(StartUpScenario, AScreenSlidesInAndTheBackKeyNobodyTakesLeavesTheGame) {
    Scenario game;
    game.startUp();
    game.game().root().navigator()->showScreen(app::RootClass::screen_IndexScreen);
    // The two waits lie on either side of the end of the slide: at 0.5 s the heading is still
    // right of its resting place, and at 1.1 s in total it stands at x 20.
    game.advance(0.5);
    EXPECT_EQ(game.screenName(), "IndexScreen");
    const auto sliding = game.see("heading");
    ASSERT_TRUE(sliding);
    EXPECT_GT(sliding->box.x, 20.f) << "half-way in from the right";
    game.advance(0.6);
    EXPECT_EQ(game.labelText("heading"), "Current Games");
    EXPECT_FLOAT_EQ(game.see("heading")->box.x, 20.f);
    // The history holds an earlier screen, yet the back key below leaves the game. Going back
    // through the history is therefore not what an unhandled back key does.
    EXPECT_THAT(game.game().root().navigator()->history(), ElementsAre("InitScreen", "IndexScreen"));

    EXPECT_FALSE(game.left());
    game.back();
    EXPECT_TRUE(game.left());
}

TEST(StartUpScenario, ATapOnAButtonPlaysClick) {
    Scenario game;
    game.startUp();
    auto button =
        std::make_shared<engine::Button>(game.game().root().gameAssets().store().getTexture("confirmBtn"));
    button->setName("confirm");
    button->setPosition(300.f, 300.f);
    game.stage().overlayLayer().addChild(button);
    // The tap lands 10 units right of and below the position set above.
    game.tap({310.f, 310.f});
    EXPECT_THAT(game.sounds().playedNames(), ElementsAre("click"));
    // Starts on the button and lets go 400 units right of its position. The list must still hold
    // just the one click from the tap before.
    game.drag({310.f, 310.f}, {700.f, 1100.f}, 0.3);
    EXPECT_THAT(game.sounds().playedNames(), ElementsAre("click"))
        << "a finger that slid off presses nothing";
}

// The game service as scripted by method: a result reaches the caller, a fault and a lost
// connection only the trace, and silence leaves the call open.
TEST(StartUpScenario, TheServiceAnswersEachMethodAsScripted) {
    Scenario game;
    game.startUp();
    // Four elements, so that index 3, read from the result below, is the last 2.
    const amf::Value checkInReply = amf::Array{amf::Array{}, amf::Array{}, 2, 2};
    game.service().answer("checkIn", ScriptedGameService::result(checkInReply));
    game.service().answer("getUserInfoByUsername",
                          ScriptedGameService::fault("Veltrino.noUser", "no such user"));
    game.service().answer("checkSawCoinSpecial", ScriptedGameService::silence());
    // The fourth request is updateUsername. It is lost before the service records it, which is why
    // methods() lists three names for four calls.
    game.service().failRequest(4);

    // Has to exist before the calls, because the fault and the lost connection are looked for in
    // the lines it gathers.
    const TraceCapture trace;
    const app::GameServiceAccess& access = game.game().root().services().gameService;
    std::vector<amf::Value> results;
    // All four calls share this callback, so a single entry in results shows that the fault, the
    // silence and the lost connection never called it.
    const auto keep = [&](const amf::Value& value) { results.push_back(value); };
    auto db = access.databaseHelper();
    db->checkIn(keep, 12);
    auto second = access.databaseHelper();
    second->getUserInfoByUsername(keep, std::string("zo"));
    auto third = access.databaseHelper();
    third->checkSawCoinSpecial(keep, 12);
    auto fourth = access.databaseHelper();
    fourth->updateUsername(keep, 12, std::string("zoe"));
    // One frame is enough for the result, the fault and the connection error to be handed on.
    game.advance(Scenario::kFrame);

    EXPECT_THAT(game.service().methods(),
                ElementsAre("checkIn", "getUserInfoByUsername", "checkSawCoinSpecial"));
    EXPECT_EQ(game.service().calls()[0].arguments.at(0).asInteger(), 12);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0][3].asInteger(), 2);
    EXPECT_TRUE(trace.contains("no such user"));
    EXPECT_TRUE(trace.contains("no reply: Couldn't connect"));
    EXPECT_EQ(game.service().inFlight(), 1u) << "the silent call is still open";
}

// Alerts come one at a time and the one shown takes the back key, so a screen never hears it
// behind an alert and the game is not left.
TEST(StartUpScenario, AnAlertTakesTheBackKeyAndIsAnsweredByItsButtons) {
    Scenario game;
    game.startUp();
    // This is the side the game talks to; game.dialogs() is the player's side, where the open
    // alert is read and its buttons are pressed.
    app::AlertDialogs& dialogs = game.game().root().services().outside.dialogs;
    std::vector<int> answers;
    // The false refuses dismissal, so the back key is swallowed without an answer. The callback
    // receives the index of the pressed button: "Cancel" is the second of two and gives 1.
    dialogs.alert("Couldn't connect.", "Oops", {"Retry", "Cancel"}, false,
                  [&](int i) { answers.push_back(i); });
    dialogs.alert("Later one", "", {"OK"}, true, [&](int i) { answers.push_back(i); });
    dialogs.toast("Saved");

    ASSERT_NE(game.dialogs().open(), nullptr);
    EXPECT_EQ(game.dialogs().open()->title, "Oops");
    EXPECT_THAT(game.dialogs().open()->buttons, ElementsAre("Retry", "Cancel"));
    game.back();
    EXPECT_FALSE(game.left());
    EXPECT_TRUE(answers.empty()) << "an alert without dismissal stays";
    game.dialogs().press("Cancel");
    // The waiting alert opens as soon as the first is answered, with no frame in between. It was
    // made dismissible, so the back key closes it and its callback gets the dismissed value.
    EXPECT_EQ(game.dialogs().open()->message, "Later one");
    game.back();
    EXPECT_THAT(answers, ElementsAre(1, app::AlertDialogs::dismissed));
    EXPECT_THAT(game.dialogs().toasts(), ElementsAre("Saved"));
    game.back();
    EXPECT_TRUE(game.left()) << "with no alert shown the key reaches the game";
}

TEST(StartUpScenario, AScriptPlaysAgainstTheGameAndAStepThatCannotBeDoneNamesItsLine) {
    Scenario game;
    game.boot();
    // One command a line. The number after a screen name is the longest wait in seconds, as the
    // error text below shows with its "within 1 s".
    game.play("waitscreen InitScreen 5\nwait 1\ntap 360 592\n");
    EXPECT_EQ(game.screenName(), "InitScreen");
    EXPECT_FALSE(game.left());
    try {
        game.play("# the lobby is not built yet\nwaitscreen IndexScreen 1\n");
        // Records the failure without returning, unlike FAIL, so the last script still runs.
        ADD_FAILURE() << "no error";
    } catch (const engine::ScriptError& error) {
        EXPECT_EQ(error.line(), 2);
        EXPECT_THAT(error.what(), HasSubstr("IndexScreen was not shown within 1 s (showing: InitScreen)"));
    }
    // A script error leaves the game running, so a further script can go on from where it stood.
    game.play("back\nwait 5\n");
    EXPECT_TRUE(game.left()) << "a script ends when the game is left";
}

TEST(StartUpScenario, AScriptFindsWhatItTapsByNameAmongTheShownObjects) {
    Scenario game;
    game.boot();
    game.play("waitfor emailBtn 10\ntapon emailBtn\nwaitscreen EmailCreateOrLogin 3\nwait 1\n");
    try {
        game.play(
            "# the sign-in button is there, hidden until the player asks to sign in\ntapon SignInBtn\n");
        ADD_FAILURE() << "no error";
    } catch (const engine::ScriptError& error) {
        // Being part of the screen is not enough for tapon: a hidden object is treated as not
        // shown, and the error names the screen that was up.
        EXPECT_EQ(error.line(), 2);
        EXPECT_THAT(error.what(),
                    HasSubstr("nothing named SignInBtn is shown (showing: EmailCreateOrLogin)"));
    }
    // Tapping the existing-user button is what reveals SignInBtn, which then has to appear within
    // 1 s.
    game.play("tapon ExistingUserLoginBtn\nwaitfor SignInBtn 1\n");
}

TEST(StartUpScenario, TheOffscreenBackendSavesWhatThePlayerSees) {
    Scenario game(Scenario::Backend::Offscreen);
    game.startUp();
    // Gives the loading bar time to go and the logo time to rise before the picture is taken.
    game.advance(2.0);
    const std::filesystem::path file =
        std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "initscreen_scenario.png";
    game.savePng(file);
    const sdl::PixelImage shot = sdl::loadPng(file);
    // The positions below are pixels of this 760 wide picture, so x 380 is its middle column.
    ASSERT_EQ(shot.width, 760);
    // Both helpers look at the first colour channel only. Dark is anything below 0x90, and
    // background allows a difference of 2, so 0xED to 0xF1 pass.
    const auto dark = [&](int x, int y) { return shot.at(x, y)[0] < 0x90; };
    const auto background = [&](int x, int y) { return std::abs(shot.at(x, y)[0] - 0xEF) <= 2; };
    EXPECT_TRUE(background(20, 20));
    EXPECT_TRUE(background(380, 1150)) << "the loading bar is gone";
    int inked = 0;
    // Counts the dark pixels among 400 on one row, which proves that something is drawn there
    // without comparing whole pictures.
    for (int x = 180; x < 580; ++x) inked += dark(x, 250) ? 1 : 0;
    EXPECT_GT(inked, 20) << "the risen logo's outline crosses its middle line";

    // The default backend has no picture to save and must say so with an exception instead of
    // writing a file.
    Scenario headless;
    EXPECT_THROW(headless.savePng(file), std::logic_error);
}

}  // namespace
}  // namespace veltrino::support
