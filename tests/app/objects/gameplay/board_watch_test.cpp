#include "app/Veltrino.h"
#include "app/managers/gameplay/ButtonGlowManager.h"
#include "engine/display/Image.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/sdl/PixelImage.h"
#include "tests/app/objects/gameplay/board_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace veltrino::support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Game = app::CurrentGameManager;

// The timeline of a watched sequence: pad 3 alone, then pads 7 and 8 as one slide.
engine::Point controlAbove(int pad) {
    const engine::Point centre = app::board::padCentre(pad);
    return {centre.x, centre.y - app::board::kControlAbovePad};
}

const app::BeatSequence kTimeline = {pause(250), beat(3, 600), pause(200), beat(7, 400), beat(8, 300)};

TEST(BoardLayout, PadsBackgroundLogoAndCounterSitWhereTheBoardPutsThemAndTheBackKeyIsSwallowed) {
    BoardScenario board({.beats = kTimeline});
    Scenario& game = board.game();
    const auto pad6 = game.see("beat6");
    ASSERT_TRUE(pad6);
    EXPECT_FLOAT_EQ(pad6->box.x + pad6->box.width / 2, 270.f);
    EXPECT_FLOAT_EQ(pad6->box.y + pad6->box.height / 2, 560.f);
    EXPECT_FLOAT_EQ(pad6->box.width, 140.f);
    const auto tray = game.see("gameboardBG");
    ASSERT_TRUE(tray);
    EXPECT_FLOAT_EQ(tray->box.x, 90.f) << "the outer pads' centres sit on the tray's edges";
    EXPECT_FLOAT_EQ(tray->box.width, 540.f);
    EXPECT_FLOAT_EQ(game.see("logo")->box.y, 25.f);
    EXPECT_EQ(game.labelText("beatCounter"), "0/3");
    const auto rewind = game.see("rewindBtn");
    ASSERT_TRUE(rewind);
    EXPECT_FLOAT_EQ(rewind->box.x + rewind->box.width / 2, 90.f);
    EXPECT_FLOAT_EQ(rewind->box.y + rewind->box.height / 2, 220.f);
    const auto watch = game.see("watchText");
    ASSERT_TRUE(watch);
    EXPECT_NEAR(watch->box.x + watch->box.width / 2, 360.f, 0.01);
    EXPECT_NEAR(watch->box.y + watch->box.height / 2, 245.f, 0.01);
    EXPECT_NEAR(game.see("beat16")->box.y, 920.f - 70.f, 0.01);

    // The pads became fully opaque just as the phase began.
    EXPECT_FLOAT_EQ(board.board().returnBeatImage(1).alpha(), 1.f);
    EXPECT_TRUE(game.window().keepsAwake());
    game.back();
    EXPECT_FALSE(game.left());
    EXPECT_EQ(game.screenName(), "GameBoard");
}

TEST(BoardWatch, EachBeatIsLitForItsDurationAndASlidesPadsStayLitTogetherUntilThePause) {
    BoardScenario board({.beats = kTimeline});
    struct Moment {
        double at;
        std::vector<int> lit;
    };
    const std::vector<Moment> timeline = {{0.2, {}},  {0.3, {3}}, {0.8, {3}},    {0.9, {}},     {1.0, {}},
                                          {1.1, {7}}, {1.4, {7}}, {1.5, {7, 8}}, {2.7, {7, 8}}, {2.8, {}}};
    for (const Moment& moment : timeline) {
        board.advanceUntil([&] { return board.sinceStart() >= moment.at; });
        EXPECT_EQ(board.litPads(), moment.lit) << "at " << moment.at << " s";
        EXPECT_EQ(board.state().currentPhase,
                  moment.at < 2.75 ? Game::gamePhase_playWatch : Game::gamePhase_play)
            << "at " << moment.at << " s";
    }
    EXPECT_EQ(board.game().labelText("beatCounter"), "0/3") << "the replay counts from 0 again";
    EXPECT_THAT(board.padSoundsPlayed(), ElementsAre(3, 7, 8));
    const auto& plays = board.game().sounds().plays();
    const auto pad3 = std::find_if(plays.begin(), plays.end(),
                                   [](const auto& play) { return play.name == "VeltrinoSound_8Bit_beat3"; });
    ASSERT_NE(pad3, plays.end());
    EXPECT_DOUBLE_EQ(pad3->volume, 0.19);
    EXPECT_FALSE(board.game().see("skipBtn")) << "the skip button goes when the replay opens";
    EXPECT_TRUE(board.game().see("rewindBtn")) << "the rewind button stays into the replay";
}

TEST(BoardWatch, TheCounterClimbsWithTheBeatsShown) {
    BoardScenario board({.beats = kTimeline});
    board.advanceUntil([&] { return board.sinceStart() >= 1.2; });
    EXPECT_EQ(board.game().labelText("beatCounter"), "2/3");
}

TEST(BoardWatch, SkipOpensTheReplayAtOnceWithTheCounterAtNothing) {
    for (const double after : {0.0, 0.3, 1.5}) {
        BoardScenario board({.beats = kTimeline});
        board.game().advance(after);
        board.game().tap(controlAbove(4));
        EXPECT_EQ(board.state().currentPhase, Game::gamePhase_play) << after;
        EXPECT_EQ(board.game().labelText("beatCounter"), "0/3") << after;
        EXPECT_THAT(board.litPads(), IsEmpty()) << after;
        EXPECT_FALSE(board.game().see("skipBtn"));
        EXPECT_FALSE(board.game().see("watchText"));
    }
}

TEST(BoardWatch, RewindInTheLastSecondPlaysTheWholeSequenceAgainBeforeTheReplayOpens) {
    BoardScenario board({.beats = kTimeline});
    board.advanceUntil([&] { return board.sinceStart() >= 2.2; });
    board.game().tap(controlAbove(1));
    const double rewound = board.sinceStart();
    EXPECT_EQ(board.game().labelText("beatCounter"), "0/3");
    EXPECT_THAT(board.litPads(), IsEmpty());
    board.advanceUntil([&] { return board.sinceStart() >= rewound + 2.7; });
    EXPECT_EQ(board.state().currentPhase, Game::gamePhase_playWatch);
    EXPECT_THAT(board.litPads(), ElementsAre(7, 8));
    board.advanceUntil([&] { return board.sinceStart() >= rewound + 2.8; });
    EXPECT_EQ(board.state().currentPhase, Game::gamePhase_play);
    EXPECT_THAT(board.padSoundsPlayed(), ElementsAre(3, 7, 8, 3, 7, 8));
}

TEST(BoardWatch, RewindFromTheReplayWorksUntilTheFirstPadLitAfterThePlayCaptionStartsIn) {
    BoardScenario board({.beats = kTimeline});
    board.watchToTheEnd();
    EXPECT_TRUE(board.game().see("rewindBtn"));
    board.game().advance(0.6);  // the play caption is on its way
    board.touch(3);
    EXPECT_FALSE(board.game().see("rewindBtn"));
}

TEST(BoardWatch, ASlideShowsItsTrailFromTheSecondPadAndTheChainGlowsRingEachPad) {
    BoardScenario board({.beats = kTimeline});
    board.advanceUntil([&] { return board.sinceStart() >= 1.1; });
    const app::ButtonGlowManager& glows = board.board().glowManager();
    ASSERT_NE(glows.slidePex(), nullptr);
    EXPECT_FLOAT_EQ(glows.slidePex()->alpha(), 0.f) << "one pad: the trail is there but unseen";
    EXPECT_EQ(glows.activeGlows().size(), 1u);
    board.advanceUntil([&] { return board.sinceStart() >= 1.5; });
    EXPECT_FLOAT_EQ(glows.slidePex()->alpha(), 1.f);
    EXPECT_EQ(glows.activeGlows().size(), 2u);
    const auto ring = board.game().see("chainGlow2");
    ASSERT_TRUE(ring);
    EXPECT_FLOAT_EQ(ring->box.x + ring->box.width / 2, app::board::padCentre(8).x);
    EXPECT_FLOAT_EQ(ring->box.width, 185.f);
}

// Each phase as the player sees it; a probe checks that the lit pad glows brighter than it rests.
TEST(BoardScreenshots, WatchReplayAndRecordEachLookTheirPart) {
    const auto out = std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR);
    BoardScenario board({.beats = kTimeline}, Scenario::Backend::Offscreen);
    board.game().savePng(out / "board_watch_dark.png");
    board.advanceUntil([&] { return board.sinceStart() >= 1.6; });
    board.game().savePng(out / "board_watch_slide.png");
    const auto bright = [](const sdl::PixelImage& shot, engine::Point at) {
        const auto* px = shot.at(static_cast<int>(at.x) + 20, static_cast<int>(at.y) + 20);
        return px[0] + px[1] + px[2];
    };
    const sdl::PixelImage dark = sdl::loadPng(out / "board_watch_dark.png");
    const sdl::PixelImage lit = sdl::loadPng(out / "board_watch_slide.png");
    EXPECT_GT(bright(lit, app::board::padCentre(7)), bright(dark, app::board::padCentre(7)) + 30);
    board.watchToTheEnd();
    board.game().advance(1.0);
    board.game().savePng(out / "board_replay.png");
    EXPECT_TRUE(board.game().see("playText"));

    BoardScenario record({.phase = Game::gamePhase_record, .beats = {}, .target = 1, .newGame = true},
                         Scenario::Backend::Offscreen);
    record.down(6);
    record.game().advance(0.2);
    record.game().savePng(out / "board_record_held.png");
    record.up();
    record.game().advance(0.6);
    record.game().savePng(out / "board_record_done.png");
    EXPECT_TRUE(record.game().see("recordText"));
}

}  // namespace
}  // namespace veltrino::support
