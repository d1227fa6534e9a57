/*
 * Plays the board with the Blackout item in force and checks where its covers lie, when they move
 * and what they block. The tests find the covers among the board's children by name and match
 * their positions to pad centres. Covers are expected only in the replay, so each test first
 * watches or skips the playback; rewinding or a wrong beat must take them away again.
 */
#include "app/model/CurrentGameManager.h"
#include "engine/display/DisplayObject.h"
#include "engine/sdl/PixelImage.h"
#include "tests/app/objects/gameplay/board_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace veltrino::support {
namespace {

using ::testing::IsEmpty;
using Game = app::CurrentGameManager;

const std::string kBlackout(Game::item_Blackout);

// The pads under a cover now; a cover off any pad's centre is reported as pad 0.
std::multiset<int> coveredPads(BoardScenario& board) {
    // A multiset keeps two covers on one pad as two entries, which a set would hide.
    std::multiset<int> pads;
    app::GameBoard& screen = board.board();
    for (std::size_t i = 0; i < screen.numChildren(); ++i) {
        const engine::DisplayObject& child = *screen.childAt(i);
        if (child.name() != "blackoutBeat") continue;
        int under = 0;
        for (int n = 1; n <= app::board::kPads; ++n) {
            const engine::Point centre = app::board::padCentre(n);
            // Exact comparison of coordinates: a cover even slightly off a centre stays at 0 and
            // fails the caller's check.
            if (child.x() == centre.x && child.y() == centre.y) under = n;
        }
        pads.insert(under);
    }
    return pads;
}

// Eight covers on eight different pads, none of them one of `kept`.
void expectCoversAvoid(BoardScenario& board, const std::set<int>& kept, const std::string& what) {
    const std::multiset<int> covered = coveredPads(board);
    EXPECT_EQ(covered.size(), 8u) << what;
    // Copying into a set drops repeats, so equal sizes mean that no pad has two covers.
    EXPECT_EQ(std::set<int>(covered.begin(), covered.end()).size(), covered.size()) << what;
    EXPECT_EQ(covered.count(0), 0u) << what;
    for (const int pad : kept) EXPECT_EQ(covered.count(pad), 0u) << what << ": pad " << pad;
}

TEST(BoardBlackout, CoversAvoidThePadsOfTheNextFourRecordsAndMoveOnAfterEachRightLift) {
    // The look-ahead counts records, pauses included. From beat 2 the next four are 2, 3, a pause
    // and 9, which keeps pads 2, 3 and 9 free but says nothing of 14. Once 2 and 3 are played, 9,
    // a pause and 14 remain, so 14 must be free as well.
    BoardScenario board(
        {.beats = {pause(), beat(2), beat(3), pause(), beat(9), pause(), beat(14)}, .playItem = kBlackout});
    EXPECT_THAT(coveredPads(board), IsEmpty()) << "never while the sequence is watched";
    board.watchToTheEnd();
    expectCoversAvoid(board, {2, 3, 9}, "at the start of the replay");
    // Beats 2 and 3 have no pause between them and are played as one slide; the covers are checked
    // after the lift that ends it.
    board.down(2);
    board.moveTo(3);
    board.up();
    expectCoversAvoid(board, {9, 14}, "after the lift before beat 9");
    board.touch(9);
    expectCoversAvoid(board, {14}, "after the lift before beat 14");
}

TEST(BoardBlackout, NoSequenceEverGetsACoverOverItsNextBeats) {
    struct Case {
        const char* what;
        app::BeatSequence beats;
        std::set<int> kept;
    };
    // The kept pads are a lower bound: the check fails if one of them is covered, but doesn't
    // demand that the other pads are. Beat 4 in the first case is the fifth beat, beyond the four
    // records looked at, so it isn't listed.
    const std::vector<Case> cases = {
        {"four beats in a row", {pause(), beat(1), beat(6), beat(11), beat(16), beat(4)}, {1, 6, 11, 16}},
        {"one pad again and again", {pause(), beat(5), beat(5), beat(5), beat(5)}, {5}},
        {"a single beat", {pause(), beat(12)}, {12}},
        {"pauses in the look-ahead", {pause(), beat(7), pause(), pause(), beat(8)}, {7}},
    };
    for (const Case& c : cases) {
        BoardScenario board({.beats = c.beats, .playItem = kBlackout});
        board.game().tap({630.f, 220.f});  // skip
        expectCoversAvoid(board, c.kept, c.what);
    }
}

TEST(BoardBlackout, ACoveredPadTakesNoTouchAndNoSlide) {
    BoardScenario board({.beats = {pause(), beat(1), pause(), beat(2)}, .playItem = kBlackout});
    board.game().tap({630.f, 220.f});  // skip
    const std::multiset<int> covered = coveredPads(board);
    ASSERT_FALSE(covered.empty());
    // The lowest covered pad. Pads 1 and 2 are in the sequence and stay free, so a touch here that
    // reached the board would be a wrong beat and cost a life.
    const int hidden = *covered.begin();
    board.touch(hidden);
    EXPECT_EQ(board.game().screenName(), "GameBoard");
    EXPECT_EQ(board.state().lives, 3) << "the touch on the cover never reached the board";
    EXPECT_THAT(board.litPads(), IsEmpty());

    // Pad 1 is needed, so it is free: a slide from it over a cover lights nothing more.
    board.down(1);
    board.moveTo(hidden);
    EXPECT_EQ(board.litPads(), std::vector<int>{1});
    EXPECT_EQ(board.state().lives, 3);
    board.up();
}

TEST(BoardBlackout, RewindAndTheClosingAnimationTakeTheCoversAway) {
    BoardScenario board({.beats = {pause(), beat(1), pause(), beat(2)}, .playItem = kBlackout});
    board.game().tap({630.f, 220.f});  // skip
    ASSERT_FALSE(coveredPads(board).empty());
    board.game().tap({90.f, 220.f});  // rewind
    EXPECT_THAT(coveredPads(board), IsEmpty());
    // Half a second in, the sequence is being shown again, and covers must not return before the
    // replay.
    board.game().advance(0.5);
    EXPECT_THAT(coveredPads(board), IsEmpty()) << "not during the new playback";
    board.game().tap({630.f, 220.f});  // skip
    ASSERT_FALSE(coveredPads(board).empty());
    board.touch(3 == *coveredPads(board).begin() ? 4 : 3);
    EXPECT_THAT(coveredPads(board), IsEmpty()) << "the wrong beat's closing animation";
}

TEST(BoardScreenshots, BlackoutCoversLookTheirPart) {
    // Pixels are needed here, hence the offscreen backend in place of the default one.
    BoardScenario board({.beats = {pause(), beat(2), beat(3), pause(), beat(9)}, .playItem = kBlackout},
                        Scenario::Backend::Offscreen);
    board.game().tap({630.f, 220.f});  // skip
    board.game().advance(1.0);
    const auto out = std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "board_blackout.png";
    board.game().savePng(out);
    const sdl::PixelImage shot = sdl::loadPng(out);
    const auto bright = [&](int pad) {
        const engine::Point at = app::board::padCentre(pad);
        // Sampled 20 units below the centre, at the same spot for each pad, so that the two sums
        // can be compared.
        const auto* px = shot.at(static_cast<int>(at.x), static_cast<int>(at.y) + 20);
        return px[0] + px[1] + px[2];
    };
    const int covered = *coveredPads(board).begin();
    // The sums run from 0 to 765, and a gap of more than 100 is asked for. Pad 2 is the first beat
    // due, so it is free of covers.
    EXPECT_LT(bright(covered) + 100, bright(2)) << "a cover hides its pad's colour";
}

}  // namespace
}  // namespace veltrino::support
