/*
 * Checks the game state shared through getInstance, its starting values and the trace lines it
 * writes. The shared object lasts as long as the process and keeps what the first test writes, so
 * the other tests construct their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model/CurrentGameManager.h"
#include "tests/support/TraceCapture.h"

namespace veltrino::app {
namespace {

using Game = CurrentGameManager;

TEST(CurrentGameManager, GetInstanceGivesTheSameObjectWithItsValues) {
    Game& first = Game::getInstance();
    first.gameStage = 3;
    first.id = 4711;
    Game& second = Game::getInstance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.gameStage, 3);
    EXPECT_EQ(second.id, 4711);
}

TEST(CurrentGameManager, DirectConstructionWarnsAndPhaseChangesAreTraced) {
    const support::TraceCapture trace;
    Game game;
    ASSERT_EQ(trace.lines().size(), 1U);
    EXPECT_NE(trace.lines()[0].find("getInstance"), std::string::npos);

    game.setCurrentPhase(Game::gamePhase_playWatch);
    EXPECT_EQ(game.currentPhase, 9);
    ASSERT_EQ(trace.lines().size(), 2U);
    EXPECT_NE(trace.lines()[1].find('9'), std::string::npos);
}

TEST(CurrentGameManager, StartsFromTheDocumentedValues) {
    // Captures the warning that direct construction writes, keeping it out of the test output.
    const support::TraceCapture quiet;
    const Game game;
    EXPECT_EQ(game.id, 0);
    EXPECT_FALSE(game.newGame);
    EXPECT_EQ(game.currentBeat, 0);
    EXPECT_FALSE(game.opponentData.has_value());
    EXPECT_EQ(game.currentPhase, Game::gamePhase_prepareToRecord);
    EXPECT_EQ(game.lives, 0);
    // Starts as no value, which is different from holding an empty sequence.
    EXPECT_FALSE(game.beatsData.has_value());
    EXPECT_EQ(game.gameStage, 1);
    EXPECT_EQ(game.currentMaxBeats, 3);
    EXPECT_FALSE(game.playItemInUse || game.recordItemInUse || game.itemBgStyle);
    EXPECT_EQ(game.lastGameStageAdvanceSeen, 0);
    EXPECT_FALSE(game.isConsideredPlayer1 || game.advanceStageTriggeredFromOtherPlayer ||
                 game.justCameBackFromAdvanceStage || game.claimingPrize || game.resetRandomGameIfTheyGoBack);
}

}  // namespace
}  // namespace veltrino::app
