/*
 * Checks how the number of beats to repeat grows and when a stage ends. growAfterReplay is tested
 * as a plain function, then CurrentGameManager is driven through the same rules:
 * growTargetAfterReplay raises the target and reports the end of a stage, and applyStageChange
 * afterwards moves the stage on and resets the target.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/model/CurrentGameManager.h"
#include "app/model/StageRules.h"
#include "tests/support/Beats.h"
#include "tests/support/TraceCapture.h"

namespace veltrino::app {
namespace {

// The target grows by the stage number, and stages 1 to 3 end on reaching 10, 20 and 30. The rows
// sit on both sides of a threshold: at stage 1, 8 grows to 9 and goes on, 9 grows to 10 and ends.
TEST(StageRules, ReplayGrowsTheTargetAndEndsStagesAtTheirThresholds) {
    const struct {
        int target, stage, grown;
        bool ends;
    } cases[] = {
        {1, 1, 2, false},  {8, 1, 9, false},   {9, 1, 10, true},  {16, 2, 18, false},
        {18, 2, 20, true}, {24, 3, 27, false}, {27, 3, 30, true}, {400, 4, 404, false},
    };
    for (const auto& c : cases) {
        const ReplayGrowth g = growAfterReplay(c.target, c.stage);
        EXPECT_EQ(g.target, c.grown) << c.target << " at stage " << c.stage;
        EXPECT_EQ(g.stageEnds, c.ends) << c.target << " at stage " << c.stage;
    }
}

class StageChangeTest : public ::testing::Test {
protected:
    // Declared before the game, so it is built first and destroyed last.
    const support::TraceCapture quiet_;
    CurrentGameManager game_;
};

TEST_F(StageChangeTest, ReachingNineBeatsAtStageOneStartsStageTwoFromNothing) {
    game_.gameStage = 1;
    game_.currentMaxBeats = 9;
    game_.currentBeat = 9;
    game_.lastGameStageAdvanceSeen = 1;
    game_.beatsData = BeatSequence(17, support::beat(1));

    // Growing only reports the end: the target stays at 10 until applyStageChange replaces it.
    EXPECT_TRUE(game_.growTargetAfterReplay());
    EXPECT_EQ(game_.currentMaxBeats, 10);

    game_.applyStageChange();
    EXPECT_EQ(game_.gameStage, 2);
    ASSERT_TRUE(game_.beatsData.has_value());
    EXPECT_TRUE(game_.beatsData->empty());
    EXPECT_EQ(game_.currentMaxBeats, 2) << "the next sequence has two beats";
    EXPECT_EQ(game_.currentBeat, 0);
    EXPECT_EQ(game_.lastGameStageAdvanceSeen, 2);
}

TEST_F(StageChangeTest, StageFourGrowsByFourWithoutEnd) {
    game_.gameStage = 4;
    game_.currentMaxBeats = 4;
    std::vector<int> targets;
    for (int turn = 0; turn < 4; ++turn) {
        // Noted before growing, so the list starts with the opening target of 4.
        targets.push_back(game_.currentMaxBeats);
        EXPECT_FALSE(game_.growTargetAfterReplay());
    }
    EXPECT_EQ(targets, (std::vector<int>{4, 8, 12, 16}));
    EXPECT_EQ(game_.gameStage, 4);
}

TEST_F(StageChangeTest, ANewGameKeepsStageOne) {
    // This flag stops the usual step from stage 1 to 2.
    game_.newGame = true;
    game_.gameStage = 1;
    game_.beatsData = BeatSequence(3, support::pause());
    game_.applyStageChange();
    EXPECT_EQ(game_.gameStage, 1);
    EXPECT_TRUE(game_.beatsData->empty()) << "a previous game's beats never reach a new one";
    EXPECT_EQ(game_.currentMaxBeats, 1);
    EXPECT_EQ(game_.lastGameStageAdvanceSeen, 1);
}

TEST_F(StageChangeTest, JoiningARandomGameAnnouncesStageOneAndKeepsTheCreatorsBeats) {
    // From 0 the usual step of one lands on stage 1.
    game_.gameStage = 0;
    game_.advanceStageTriggeredFromOtherPlayer = true;
    game_.currentBeat = 4;
    game_.beatsData = BeatSequence{support::pause(), support::beat(6)};
    game_.applyStageChange();
    EXPECT_EQ(game_.gameStage, 1);
    EXPECT_EQ(game_.beatsData->size(), 2U);
    EXPECT_EQ(game_.currentBeat, 4) << "left to the announcement's later reset";
    EXPECT_EQ(game_.currentMaxBeats, 1);
    EXPECT_FALSE(game_.advanceStageTriggeredFromOtherPlayer);
}

}  // namespace
}  // namespace veltrino::app
