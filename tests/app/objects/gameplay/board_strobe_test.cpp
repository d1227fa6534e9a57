#include "app/model/CurrentGameManager.h"
#include "tests/app/objects/gameplay/board_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace veltrino::support {
namespace {

using Game = app::CurrentGameManager;
constexpr std::uint32_t kPlain = 0xEFEFEF;

app::BeatRecord strobed(app::BeatRecord record) {
    record.bgStyle = std::string(Game::item_StrobeLight);
    return record;
}

// Frame by frame until `seconds` after the phase began: whether the window took a new colour in
// that frame, and the scene always the same colour as the window.
std::vector<bool> flashesUntil(BoardScenario& board, double seconds) {
    std::vector<bool> flashed;
    while (board.sinceStart() < seconds) {
        const auto before = board.game().window().backgroundColors().size();
        board.game().advance(Scenario::kFrame);
        const auto& colours = board.game().window().backgroundColors();
        flashed.push_back(colours.size() > before && colours.back() != kPlain);
        EXPECT_EQ(board.game().stage().color(), board.game().window().backgroundColor());
    }
    return flashed;
}

bool alternates(const std::vector<bool>& flashed) {
    for (std::size_t i = 1; i < flashed.size(); ++i) {
        if (flashed[i] == flashed[i - 1]) return false;
    }
    return !flashed.empty();
}

bool none(const std::vector<bool>& flashed) {
    return std::find(flashed.begin(), flashed.end(), true) == flashed.end();
}

TEST(BoardStrobe, TheWatchFlashesEverySecondFrameOnlyWhileTheStrobedBeatIsShown) {
    // Pad 3 is shown 0.25-0.85 s, pad 7 (recorded under the strobe) 1.05-1.65 s.
    BoardScenario board({.beats = {pause(250), beat(3, 600), pause(200), strobed(beat(7, 600))}});
    EXPECT_TRUE(none(flashesUntil(board, 1.0)));
    board.advanceUntil([&] { return board.sinceStart() >= 1.1; });
    EXPECT_TRUE(alternates(flashesUntil(board, 1.6)));
    board.advanceUntil([&] { return board.sinceStart() >= 1.7; });
    EXPECT_EQ(board.game().window().backgroundColor(), kPlain);
    EXPECT_TRUE(none(flashesUntil(board, 3.0))) << "the end of the sequence stopped it";

    // The replay strobes once the lift before the strobed beat was right, and a wrong beat stops it.
    ASSERT_EQ(board.state().currentPhase, Game::gamePhase_play);
    board.touch(3);
    EXPECT_TRUE(alternates(flashesUntil(board, board.sinceStart() + 0.3)));
    board.touch(9);
    EXPECT_EQ(board.game().window().backgroundColor(), kPlain);
    EXPECT_EQ(board.game().stage().color(), kPlain);
    EXPECT_TRUE(none(flashesUntil(board, board.sinceStart() + 0.3)));
}

TEST(BoardStrobe, RecordingUnderTheStrobeFlashesThroughLiftsAndMarksEveryBeat) {
    BoardScenario board({.phase = Game::gamePhase_record,
                         .beats = {},
                         .target = 2,
                         .newGame = true,
                         .recordItem = std::string(Game::item_StrobeLight)});
    EXPECT_TRUE(alternates(flashesUntil(board, 0.3)));
    board.touch(4);
    EXPECT_TRUE(alternates(flashesUntil(board, board.sinceStart() + 0.3))) << "a lift does not stop it";
    board.touch(5);
    for (const app::BeatRecord& record : board.board().beatRecordingArr()) {
        if (!record.isPause()) {
            EXPECT_EQ(record.bgStyle, "StrobeLight") << record.beat;
        }
    }
    board.game().tap({630.f, 220.f});  // confirm
    EXPECT_EQ(board.game().screenName(), "CompleteTurn");
    EXPECT_EQ(board.game().window().backgroundColor(), kPlain);
    EXPECT_EQ(board.game().stage().color(), kPlain);
}

// Pads 1 to n, one touch each, every beat recorded under the strobe.
app::BeatSequence strobedTouches(int n) {
    app::BeatSequence beats{pause()};
    for (int pad = 1; pad <= n; ++pad) {
        beats.push_back(strobed(beat(pad)));
        beats.push_back(pause());
    }
    return beats;
}

// However the board is left while the strobe runs, the plain background comes back and stays.
TEST(BoardStrobe, EveryWayOffTheBoardRestoresThePlainBackground) {
    struct Way {
        const char* what;
        BoardScenario::Turn turn;
        std::function<void(BoardScenario&)> leave;
        const char* next;
    };
    const auto replay = [](int pads) {
        return [pads](BoardScenario& b) {
            for (int pad = 1; pad <= pads; ++pad) b.touch(pad);
        };
    };
    const std::vector<Way> ways = {
        {"confirming the recording",
         {.phase = Game::gamePhase_record,
          .beats = {},
          .target = 1,
          .newGame = true,
          .recordItem = std::string(Game::item_StrobeLight)},
         [](BoardScenario& b) {
             b.touch(6);
             b.game().tap({630.f, 220.f});
         },
         "CompleteTurn"},
        {"a wrong beat", {.beats = strobedTouches(1)}, [](BoardScenario& b) { b.touch(5); }, "LoseLife"},
        {"the last life lost",
         {.beats = strobedTouches(1), .lives = 1},
         [](BoardScenario& b) { b.touch(5); },
         "GameOver"},
        {"a replay that ends the stage", {.beats = strobedTouches(9)}, replay(9), "AdvanceStage"},
        {"a lost redemption challenge",
         {.beats = strobedTouches(1), .playItem = std::string(Game::itemBtn_Redemption)},
         [](BoardScenario& b) {
             b.touch(5);
             b.advanceUntil([&] { return b.game().screenName() != "GameBoard"; }, 40.0);
         },
         "LoseLife"},
    };
    for (const Way& way : ways) {
        BoardScenario board(way.turn);
        if (way.turn.phase == Game::gamePhase_playWatch) board.game().tap({630.f, 220.f});  // skip
        way.leave(board);
        board.advanceUntil([&] { return board.game().screenName() == way.next; });
        board.game().advance(1.0);
        EXPECT_EQ(board.game().window().backgroundColor(), kPlain) << way.what;
        EXPECT_EQ(board.game().stage().color(), kPlain) << way.what;
    }
}

}  // namespace
}  // namespace veltrino::support
