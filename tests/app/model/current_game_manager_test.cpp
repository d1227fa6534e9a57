#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/helpers/model/CurrentGameManager.h"
#include "engine/core/Trace.h"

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
    std::vector<std::string> trace;
    const auto previous = engine::setTraceSink([&](std::string_view line) { trace.emplace_back(line); });
    Game game;
    ASSERT_EQ(trace.size(), 1U);
    EXPECT_NE(trace[0].find("getInstance"), std::string::npos);

    game.setCurrentPhase(Game::gamePhase_playWatch);
    EXPECT_EQ(game.currentPhase, 9);
    ASSERT_EQ(trace.size(), 2U);
    EXPECT_NE(trace[1].find('9'), std::string::npos);
    engine::setTraceSink(previous);
}

TEST(CurrentGameManager, StartsFromTheDocumentedValues) {
    const auto previous = engine::setTraceSink([](std::string_view) {});
    const Game game;
    engine::setTraceSink(previous);
    EXPECT_EQ(game.id, 0);
    EXPECT_FALSE(game.newGame);
    EXPECT_EQ(game.currentBeat, 0);
    EXPECT_FALSE(game.opponentData.has_value());
    EXPECT_EQ(game.currentPhase, Game::gamePhase_prepareToRecord);
    EXPECT_EQ(game.lives, 0);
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
