/*
 * Drives the help screen inside a scripted game. One test compares what is drawn before and after
 * scrolling and collects the links and reports the social buttons cause; the other takes both ways
 * back to the preparation screen. The drawing checks read a PNG saved from the running game, so
 * that test runs on the offscreen backend.
 */
#include "app/Screens/gameplay/HelpScreen.h"
#include "tests/app/Screens/gameplay/turn_flow_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace veltrino::support {
namespace {

using ::testing::ElementsAre;

// The column scrolled to its end, where the social buttons are.
void scrollToTheEnd(Scenario& game) {
    // Each drag pulls the column up by 900 units; the pause afterwards gives leftover motion time
    // to end before positions are read.
    game.drag({360.f, 1100.f}, {360.f, 200.f}, 0.3);
    game.drag({360.f, 1100.f}, {360.f, 200.f}, 0.3);
    game.advance(2.0);
}

TEST(HelpScreen, TheColumnEndsWithTheSocialButtonsOpeningTheMakersPages) {
    Scenario game(Scenario::Backend::Offscreen);
    game.startUp();
    // Drops what start-up reported, so the exact list expected below begins with the view of this
    // screen.
    analyticsReports();
    showTurnFlowScreen(game, "HelpScreen");
    EXPECT_EQ(game.labelText("introText"), app::HelpScreen::introText);
    const auto picture = game.see("helpImage");
    ASSERT_TRUE(picture);
    const std::string top = std::string(VELTRINO_TEST_OUTPUT_DIR) + "/help_screen.png";
    game.savePng(top);
    EXPECT_TRUE(drawnAt(top, centreOf(game, "logoBackBtn")));
    EXPECT_TRUE(drawnAcross(game, top, "veltrinoCoinCounterBtn"));
    // The offset counts from the picture's own corner, so the sampled point follows the picture if
    // the layout moves it.
    EXPECT_TRUE(drawnAt(top, {picture->box.x + 72.f, picture->box.y + 155.f})) << "the Heart's disc";

    scrollToTheEnd(game);
    const std::string end = std::string(VELTRINO_TEST_OUTPUT_DIR) + "/help_screen_end.png";
    game.savePng(end);
    EXPECT_TRUE(drawnAt(end, centreOf(game, "twitterBtn")));
    tapOn(game, "faceBookBtn");
    tapOn(game, "twitterBtn");
    EXPECT_THAT(game.links().urls(),
                ElementsAre("http://127.0.0.1:8090/pages/facebook", "http://127.0.0.1:8090/pages/twitter"));
    EXPECT_THAT(reported(),
                ElementsAre("view HelpScreen", "social Facebook/viewWeb", "social Twitter/viewWeb"));
    EXPECT_EQ(game.screenName(), "HelpScreen");
}

TEST(HelpScreen, TheBackButtonAndTheBackKeyReturnToPreparation) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "the back key" : "the back button");
        Scenario game;
        game.startUp();
        showTurnFlowScreen(game, "HelpScreen");
        if (key) {
            game.back();
        } else {
            tapOn(game, "logoBackBtn");
        }
        game.advance(1.1);
        EXPECT_FALSE(game.left()) << "the screen takes the key";
        EXPECT_EQ(game.screenName(), "Prepare");
    }
}

}  // namespace
}  // namespace veltrino::support
