#include "app/helpers/store/BeatRecordStoreValue.h"
#include "app/helpers/store/ProfileKeys.h"
#include "tests/app/objects/gameplay/board_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace veltrino::support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Game = app::CurrentGameManager;

// What a finger does in the replay, one step at a time.
struct Step {
    enum Kind { Down, Move, Up, Wait } kind;
    int pad = 0;
};
Step down(int pad) { return {Step::Down, pad}; }
Step slide(int pad) { return {Step::Move, pad}; }
Step lift() { return {Step::Up}; }
Step hold() { return {Step::Wait}; }

void perform(BoardScenario& board, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::Down:
                board.down(step.pad);
                break;
            case Step::Move:
                board.moveTo(step.pad);
                break;
            case Step::Up:
                board.up();
                break;
            case Step::Wait:
                board.game().advance(2.5);
                break;
        }
    }
}

struct Judging {
    const char* what;
    app::BeatSequence beats;
    std::vector<Step> steps;
    bool right;
};

TEST(BoardReplay, OnlyTheOrderOfThePadsAndTheLiftsAreJudged) {
    const std::vector<Judging> cases = {
        {"touch, lift, touch, lift; held any time",
         {pause(), beat(3), pause(), beat(7)},
         {down(3), hold(), lift(), hold(), down(7), lift()},
         true},
        {"a slide replayed as a slide", {pause(), beat(3), beat(4)}, {down(3), slide(4), lift()}, true},
        {"a slide replayed as two touches: wrong at the lift",
         {pause(), beat(3), beat(4)},
         {down(3), lift()},
         false},
        {"two touches replayed as a slide: wrong on arrival",
         {pause(), beat(3), pause(), beat(4)},
         {down(3), slide(4)},
         false},
        {"another pad: wrong at once", {pause(), beat(3), pause(), beat(7)}, {down(5)}, false},
        {"sliding on past the end changes nothing",
         {pause(), beat(3), beat(4)},
         {down(3), slide(4), slide(8), lift()},
         true},
    };
    for (const Judging& c : cases) {
        BoardScenario board({.beats = c.beats, .stage = 2});
        board.watchToTheEnd();
        perform(board, c.steps);
        if (c.right) {
            EXPECT_EQ(board.state().currentPhase, Game::gamePhase_record) << c.what;
            EXPECT_EQ(board.state().lives, 3) << c.what;
        } else {
            EXPECT_EQ(board.state().lives, 2) << c.what;
            EXPECT_THAT(board.game().sounds().playedNames(), ::testing::Contains("boom")) << c.what;
        }
    }
}

TEST(BoardReplay, ATouchInAGapIsIgnoredEvenWhenItSlidesOverPadsAndAPadsEdgeCounts) {
    BoardScenario board({.beats = {pause(), beat(1), pause(), beat(2)}});
    board.watchToTheEnd();
    board.downAt({180.f, 380.f});  // between pads 1 and 2
    board.moveTo(2);
    board.moveTo(1);
    EXPECT_THAT(board.litPads(), IsEmpty());
    board.up();
    EXPECT_EQ(board.state().lives, 3);
    board.downAt({90.f + 69.5f, 380.f - 69.5f});  // the corner of pad 1
    EXPECT_THAT(board.litPads(), ElementsAre(1));
    EXPECT_EQ(board.game().labelText("beatCounter"), "1/2");
}

TEST(BoardReplay, APadsSoundStartsInTheFrameOfTheTouchThatLightsIt) {
    BoardScenario board({.beats = {pause(), beat(12)}});
    board.watchToTheEnd();
    const std::uint64_t touched = board.game().frameNumber();
    board.game().pointer(0, engine::TouchPhase::Began, app::board::padCentre(12));
    ASSERT_FALSE(board.game().sounds().plays().empty());
    const auto& last = board.game().sounds().plays().back();
    EXPECT_EQ(last.name, "VeltrinoSound_8Bit_beat12");
    EXPECT_EQ(last.frame, touched);
    EXPECT_THAT(board.litPads(), ElementsAre(12));
}

TEST(BoardReplay, TouchesBeforeThePhaseStartsDoNothing) {
    BoardScenario board({.beats = {pause(), beat(1)}});
    board.touch(1);
    EXPECT_THAT(board.padSoundsPlayed(), IsEmpty()) << "the watch does not listen; nothing lit yet";
    EXPECT_EQ(board.state().currentPhase, Game::gamePhase_playWatch);
}

TEST(BoardReplay, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
    BoardScenario board({.beats = {pause(), beat(3), pause(), beat(7)}});
    board.watchToTheEnd();
    board.down(3, 0);
    board.down(9, 1);  // would be wrong
    board.up(1);
    board.up(0);
    board.down(7, 0);
    board.up(0);
    EXPECT_EQ(board.state().lives, 3);
    EXPECT_EQ(board.state().currentPhase, Game::gamePhase_record);
}

TEST(BoardLifeLost, AWrongBeatCostsOneLifeAndTheNextScreenComesOneSecondAfterThePadsStartFalling) {
    struct Case {
        int lives;
        const char* next;
    };
    for (const Case c : {Case{3, "LoseLife"}, Case{2, "LoseLife"}, Case{1, "GameOver"}}) {
        BoardScenario board({.beats = {pause(), beat(3), pause(), beat(7)}, .lives = c.lives});
        board.watchToTheEnd();
        board.down(5);
        const double wrong = board.game().clock().nowSeconds();
        EXPECT_EQ(board.state().lives, c.lives - 1);
        board.moveTo(3);  // further wrong beats cost nothing more
        board.up();
        EXPECT_EQ(board.state().lives, c.lives - 1);
        board.advanceUntil([&] { return board.game().screenName() != "GameBoard"; });
        EXPECT_EQ(board.game().screenName(), c.next);
        EXPECT_NEAR(board.game().clock().nowSeconds() - wrong, 1.0, 2 * Scenario::kFrame);
    }
}

TEST(BoardReplay, ACompleteReplayRaisesTheTargetOrEndsTheStage) {
    struct Case {
        int stage, target, lives;
        const char* next;
        const char* counter;
    };
    for (const Case c : {Case{2, 16, 3, "GameBoard", "16/18"}, Case{2, 18, 3, "AdvanceStage", ""},
                         Case{1, 9, 3, "AdvanceStage", ""}, Case{1, 3, 3, "GameBoard", "3/4"},
                         Case{1, 3, 1, "GameBoard", "3/4"}, Case{2, 18, 1, "AdvanceStage", ""}}) {
        SCOPED_TRACE(std::to_string(c.lives) + " lives");
        app::BeatSequence beats{pause()};
        for (int i = 0; i < c.target; ++i) {
            beats.push_back(beat(i % 16 + 1));
            beats.push_back(pause());
        }
        BoardScenario board({.beats = beats, .stage = c.stage, .lives = c.lives});
        board.game().tap({630.f, 220.f});  // skip
        for (int i = 0; i < c.target; ++i) board.touch(i % 16 + 1);
        EXPECT_EQ(board.game().screenName(), c.next) << c.target;
        if (std::string(c.next) == "GameBoard") {
            EXPECT_EQ(board.state().currentPhase, Game::gamePhase_record);
            EXPECT_EQ(board.game().labelText("beatCounter"), c.counter);
            EXPECT_THAT(board.game().sounds().playedNames(), ::testing::Contains("success"));
        }
    }
}

TEST(BoardRecord, AtStageOneASlideRecordsItsFirstPadOnlyAndConfirmWritesTheTurn) {
    BoardScenario board({.phase = Game::gamePhase_record, .beats = {}, .target = 1, .newGame = true});
    board.game().advance(0.5);  // the leading pause
    board.down(6);
    board.game().advance(0.3);
    board.moveTo(7);
    EXPECT_THAT(board.litPads(), ElementsAre(6));
    board.up();
    EXPECT_EQ(board.state().currentPhase, Game::gamePhase_recordSuccess);
    const app::BeatSequence& recording = board.board().beatRecordingArr();
    ASSERT_EQ(recording.size(), 2u);
    EXPECT_TRUE(recording[0].isPause());
    EXPECT_NEAR(*recording[0].duration, 500, 20);
    EXPECT_EQ(recording[1].beat, 6);
    EXPECT_EQ(recording[1].soundName, "8Bit");
    EXPECT_EQ(recording[1].glowStyle, "normal");

    board.touch(9);
    EXPECT_EQ(board.board().beatRecordingArr().size(), 2u) << "touches after the last beat change nothing";
    board.game().tap({630.f, 220.f});  // confirm
    EXPECT_EQ(board.game().screenName(), "CompleteTurn");
    const auto stored = app::beatsFromProfileValue(board.game().store().get(app::profile_keys::beatsData));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, recording);
    EXPECT_THAT(board.game().sounds().playedNames(), ::testing::Contains("itemSelect"));
}

TEST(BoardRecord, InALaterTurnASlidePastTheLastNewBeatRecordsNothingMore) {
    BoardScenario board(
        {.phase = Game::gamePhase_record, .beats = {}, .target = 5, .stage = 2, .currentBeat = 3});
    board.game().advance(0.5);  // the leading pause
    board.down(1);
    board.game().advance(0.3);
    board.moveTo(2);
    board.game().advance(0.3);
    board.moveTo(3);
    board.moveTo(4);
    board.up();
    EXPECT_EQ(board.state().currentPhase, Game::gamePhase_recordSuccess);
    EXPECT_EQ(board.game().labelText("beatCounter"), "5/5");
    const app::BeatSequence& recording = board.board().beatRecordingArr();
    ASSERT_EQ(recording.size(), 3u) << "the leading pause and the two new beats";
    EXPECT_TRUE(recording[0].isPause());
    EXPECT_EQ(recording[1].beat, 1);
    EXPECT_EQ(recording[2].beat, 2);
}

TEST(BoardRecord, UndoGivesBackTheCountAnEmptyRecordingAndADisabledConfirm) {
    BoardScenario board(
        {.phase = Game::gamePhase_record, .beats = {}, .target = 5, .stage = 2, .currentBeat = 3});
    board.touch(1);
    board.touch(2);
    EXPECT_EQ(board.state().currentPhase, Game::gamePhase_recordSuccess);
    EXPECT_EQ(board.game().labelText("beatCounter"), "5/5");
    board.game().tap({90.f, 220.f});  // undo
    EXPECT_EQ(board.state().currentPhase, Game::gamePhase_record);
    EXPECT_EQ(board.game().labelText("beatCounter"), "3/5");
    EXPECT_THAT(board.board().beatRecordingArr(), IsEmpty());
    board.game().tap({630.f, 220.f});  // confirm, disabled
    EXPECT_EQ(board.game().screenName(), "GameBoard");
    EXPECT_THAT(board.game().sounds().playedNames(), ::testing::Contains("itemDeselect"));
    board.touch(4);
    board.touch(5);
    ASSERT_EQ(board.board().beatRecordingArr().size(), 4u) << "a new leading pause, beat, pause, beat";
    EXPECT_EQ(board.board().beatRecordingArr()[3].beat, 5);
}

}  // namespace
}  // namespace veltrino::support
