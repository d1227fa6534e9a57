/*
 * Plays the Redemption challenge from the wrong beat that starts it to its win or loss. The
 * Challenge helper brings a board to that wrong beat and measures time from it; tests then wait
 * for a moment or for the running phase and read phase, lives, labels, sounds and widgets. The
 * expected course is a ten-second countdown, up to fifteen seconds of hitting uncovered pads, then
 * a lost life or a fresh playback of the sequence. Time must follow the game's clock, not the
 * number of frames.
 */
#include "app/model/CurrentGameManager.h"
#include "engine/core/StageViewport.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/TextField.h"
#include "engine/sdl/PixelImage.h"
#include "tests/app/objects/gameplay/board_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace veltrino::support {
namespace {

using Game = app::CurrentGameManager;
// The background that the window and stage return to after a won challenge; the window is black
// while the challenge lasts.
constexpr std::uint32_t kPlain = 0xEFEFEF;

// A replay with Redemption in force, its first wrong beat (pad 5 where pad 3 is due) starting the
// challenge.
class Challenge {
public:
    explicit Challenge(Scenario::Backend backend = Scenario::Backend::Headless)
        : board_({.beats = {pause(), beat(3), pause(), beat(7)},
                  .playItem = std::string(Game::itemBtn_Redemption)},
                 backend) {
        board_.watchToTheEnd();
        board_.down(5);
        // Read between touch and lift, so time the lift may take counts as passed since the wrong
        // beat.
        wrongBeatAt_ = board_.game().clock().nowSeconds();
        board_.up();
    }

    BoardScenario& board() { return board_; }
    Scenario& game() { return board_.game(); }
    double sinceWrongBeat() { return game().clock().nowSeconds() - wrongBeatAt_; }
    void untilSinceWrongBeat(double seconds) {
        board_.advanceUntil([&] { return sinceWrongBeat() >= seconds; }, 20.0);
    }
    // The countdown over: the time runs from the first frame of the challenge.
    void open() {
        // Waits for the phase, not for a fixed time, because the countdown has a phase of its own
        // and touches score only once this one begins.
        board_.advanceUntil([&] { return board_.state().currentPhase == Game::gamePhase_playItemRedemption; },
                            20.0);
    }

    // The board's own widget of that name, shown or not; throws when there is none.
    engine::DisplayObject& widget(const std::string& name) {
        // Looks at the board's direct children only, and also finds hidden ones, which tests need
        // to read an alpha or a cover's state.
        app::GameBoard& screen = board_.board();
        for (std::size_t i = 0; i < screen.numChildren(); ++i) {
            if (screen.childAt(i)->name() == name) return *screen.childAt(i);
        }
        throw std::logic_error("no " + name + " on the board");
    }
    // Unlike widget, this asks whether the player can see it, and a missing name gives false
    // instead of an exception.
    bool shows(const std::string& name) { return game().see(name).has_value(); }
    std::string hits() { return game().labelText("redemptionHits"); }

    // Pads out from under their covers now.
    std::vector<int> revealed() {
        // A pad counts as revealed when its cover isn't visible, and the result runs in ascending
        // order. The covers must exist: widget throws if one is missing.
        std::vector<int> pads;
        for (int n = 1; n <= app::board::kPads; ++n) {
            if (!widget("redemptionCover" + std::to_string(n)).visible()) pads.push_back(n);
        }
        return pads;
    }
    // Touches one revealed pad, waiting for one to show; the hit is in the first frame.
    void hitOne() {
        // Reads the pads anew for each hit, as a hit covers its pad again. The lowest revealed pad
        // is taken, and the lift makes the next hit a touch of its own.
        board_.advanceUntil([&] { return !revealed().empty(); });
        board_.down(revealed().front());
        board_.up();
    }

private:
    BoardScenario board_;
    double wrongBeatAt_ = 0;
};

TEST(BoardRedemption, TheCountdownStepsAtTheirTimes) {
    Challenge c;
    EXPECT_EQ(c.board().state().lives, 3) << "no life lost yet";
    // The countdown and the closing scene share this phase; only the running challenge has
    // gamePhase_playItemRedemption.
    EXPECT_EQ(c.board().state().currentPhase, Game::gamePhase_endingRedemption);
    EXPECT_EQ(c.game().window().backgroundColor(), 0x000000u);
    EXPECT_EQ(c.game().sounds().playedNames().back(), "boom");
    for (const char* gone : {"beatCounter", "rewindBtn", "skipBtn", "playText"}) {
        EXPECT_FALSE(c.shows(gone)) << gone;
    }
    EXPECT_EQ(c.hits(), "0/30");
    EXPECT_THAT(c.revealed(), ::testing::IsEmpty()) << "every pad covered";

    // A running total since the start, so the table's figures rise from 0 to 3 and never fall.
    const auto tones = [&] {
        const auto names = c.game().sounds().playedNames();
        return std::count(names.begin(), names.end(), "countdownTone");
    };
    // The stage is 720 wide and numerals cross it from right to left. The last two values only
    // mark a numeral as not yet in or already gone; no exact place is checked for them.
    const float middle = 360.f, off = -100.f, beyond = 720.f + 100.f;
    struct Step {
        double at;
        float backdrop, largeIcon, three, two, one;  // alphas, then the numerals' centres
        long tones;
    };
    // Each numeral is expected at 590, 360 and 130 half a second apart, and the next one follows
    // 1.5 seconds later: the 3 is in the middle at 6.25, the 2 at 7.75 and the 1 at 9.25. The
    // third tone is already counted at 8.75, while the 1 is still coming in.
    const std::vector<Step> steps = {
        {1.0, 0.5f, 0.f, beyond, beyond, beyond, 0}, {2.25, 1.f, 0.5f, beyond, beyond, beyond, 0},
        {4.9, 1.f, 1.f, beyond, beyond, beyond, 0},  {5.75, 1.f, 0.f, 590.f, beyond, beyond, 0},
        {6.25, 1.f, 0.f, middle, beyond, beyond, 1}, {6.75, 1.f, 0.f, 130.f, beyond, beyond, 1},
        {7.25, 1.f, 0.f, off, 590.f, beyond, 1},     {7.75, 1.f, 0.f, off, middle, beyond, 2},
        {8.25, 1.f, 0.f, off, 130.f, beyond, 2},     {8.75, 1.f, 0.f, off, off, 590.f, 3},
        {9.25, 1.f, 0.f, off, off, middle, 3},       {9.75, 1.f, 0.f, off, off, 130.f, 3},
    };
    for (const Step& step : steps) {
        c.untilSinceWrongBeat(step.at);
        const std::string when = "at " + std::to_string(step.at) + " s";
        EXPECT_NEAR(c.widget("redemptionBackdrop").alpha(), step.backdrop, 0.1) << when;
        // A 0 in the table means the icon isn't checked at that moment, so the step holds even if
        // it isn't on the board.
        if (step.largeIcon > 0.f) {
            EXPECT_NEAR(c.widget("redemptionUsingIcon").alpha(), step.largeIcon, 0.1) << when;
        }
        EXPECT_NEAR(c.widget("logo").alpha(), 0.f, 0.05) << when;
        const auto numeralAt = [&](const char* name, float expected) {
            const auto seen = c.game().see(name);
            // Comparing floats with == is fine because the table holds copies of these very
            // constants. Either mark is met by a numeral that isn't seen or whose box lies wholly
            // outside 0 to 720.
            if (expected == beyond || expected == off) {
                EXPECT_TRUE(!seen || seen->box.x >= 720.f || seen->box.x + seen->box.width <= 0.f)
                    << name << " " << when;
            } else {
                // Inside a lambda a failed ASSERT leaves only the lambda, so the remaining checks
                // of this step still run.
                ASSERT_TRUE(seen) << name << " " << when;
                EXPECT_NEAR(seen->box.x + seen->box.width / 2.f, expected, 35.f) << name << " " << when;
            }
        };
        numeralAt("hugeText3", step.three);
        numeralAt("hugeText2", step.two);
        numeralAt("hugeText1", step.one);
        EXPECT_EQ(tones(), step.tones) << when;
        EXPECT_EQ(c.game().labelText("redemptionCountdown"), ":20") << when;
        EXPECT_EQ(c.board().state().currentPhase, Game::gamePhase_endingRedemption) << when;
        // The caption is up at each step to 8.75 and gone by 9.25, before the last numeral has
        // left.
        EXPECT_EQ(c.shows("getReady"), step.at < 9.0) << when;
    }
    EXPECT_THAT(c.game().sounds().playingNames(), ::testing::Not(::testing::Contains("redemptionBgTicker")));
    c.untilSinceWrongBeat(10.05);
    EXPECT_EQ(c.board().state().currentPhase, Game::gamePhase_playItemRedemption);
    EXPECT_THAT(c.game().sounds().playingNames(), ::testing::Contains("redemptionBgTicker"));
}

TEST(BoardRedemption, TouchesDuringTheCountdownDoNothing) {
    Challenge c;
    c.untilSinceWrongBeat(5.0);
    // Pads 3 and 7 are the right beats of the sequence, so this also shows that the replay is
    // suspended: neither a hit nor a beat may be counted.
    c.board().touch(3);
    c.board().touch(7);
    EXPECT_EQ(c.hits(), "0/30");
    EXPECT_EQ(c.board().state().lives, 3);
    EXPECT_EQ(c.game().screenName(), "GameBoard");
}

TEST(BoardRedemption, TheTimeLeftReadsFromFifteenDownToOneAndTheChallengeEndsAtFifteenSeconds) {
    Challenge c;
    c.open();
    const double opened = c.game().clock().nowSeconds();
    const auto since = [&] { return c.game().clock().nowSeconds() - opened; };
    struct Reading {
        double at;
        const char* label;
    };
    // The label is the time left, rounded up to whole seconds and padded to two digits. At 0.98
    // there are 14.02 seconds left, which reads :15; at 1.02 there are 13.98, which reads :14; at
    // 14.95 the last 0.05 still reads :01, so :00 isn't seen while the challenge runs.
    for (const Reading& r : std::vector<Reading>{{0.02, ":15"},
                                                 {0.98, ":15"},
                                                 {1.02, ":14"},
                                                 {9.5, ":06"},
                                                 {13.98, ":02"},
                                                 {14.02, ":01"},
                                                 {14.95, ":01"}}) {
        c.board().advanceUntil([&] { return since() >= r.at; }, 20.0);
        EXPECT_EQ(c.game().labelText("redemptionCountdown"), r.label) << r.at;
        EXPECT_EQ(c.board().state().currentPhase, Game::gamePhase_playItemRedemption) << r.at;
    }
    c.board().advanceUntil([&] { return since() >= 15.02; });
    EXPECT_EQ(c.board().state().currentPhase, Game::gamePhase_endingRedemption);
    EXPECT_EQ(c.board().state().lives, 2) << "the lost challenge costs the life";
}

TEST(BoardRedemption, AStalledFrameDoesNotLengthenTheChallenge) {
    Challenge c;
    c.open();
    // The clock jumps with no frames in between, then a single frame runs. About 9.5 seconds are
    // left, which rounds up to :10. Counting frames would have left the label at :15.
    c.game().clock().advance(5.5);
    c.game().advance(Scenario::kFrame);
    EXPECT_EQ(c.game().labelText("redemptionCountdown"), ":10");
    // Together with the first jump this makes 15.1 seconds, so the next frame must end the
    // challenge.
    c.game().clock().advance(9.6);
    c.game().advance(Scenario::kFrame);
    EXPECT_EQ(c.board().state().currentPhase, Game::gamePhase_endingRedemption);
    EXPECT_EQ(c.board().state().lives, 2);
}

TEST(BoardRedemption, HideAndSeekRevealsPadsAndAHitCoversItsPadAgain) {
    Challenge c;
    c.open();
    c.board().advanceUntil([&] { return !c.revealed().empty(); });
    const int pad = c.revealed().front();
    c.board().down(pad);
    // Checked before the lift: the touch itself scores and covers the pad.
    EXPECT_TRUE(c.widget("redemptionCover" + std::to_string(pad)).visible());
    EXPECT_EQ(c.hits(), "1/30");
    EXPECT_EQ(c.board().padSoundsPlayed().back(), pad);
    c.board().up();
    EXPECT_THAT(c.board().litPads(), ::testing::IsEmpty()) << "the lift clears the pads";
    // The lift may end the pad's sound, but the challenge's ticker has to go on.
    EXPECT_THAT(c.game().sounds().playingNames(), ::testing::Contains("redemptionBgTicker"));
}

// Five pads of one touch count, the fifth without a sound; the sixth and later count nothing.
TEST(BoardRedemption, ASlideAcrossSixRevealedPadsScoresFive) {
    Challenge c;
    c.open();
    c.game().advance(2.0);  // time for the pads to come out
    // Pads are numbered row by row, four to a row. Pads 6 and 11 touch at a corner and count as
    // neighbours; 4 and 5 follow each other in number but lie at opposite ends of two rows, so
    // they don't. Moving only to neighbours keeps a third pad from lying between two steps.
    const auto neighbours = [](int pad, int other) {
        const int dr = (pad - 1) / 4 - (other - 1) / 4, dc = (pad - 1) % 4 - (other - 1) % 4;
        return pad != other && dr >= -1 && dr <= 1 && dc >= -1 && dc <= 1;
    };
    std::vector<int> visited;
    // Drops the sounds from before the slide, so that the list compared below holds only this
    // touch.
    c.game().sounds().clear();
    for (int step = 0; step < 6; ++step) {
        // Asked again at each step, since pads come and go and the one just hit is covered.
        const std::vector<int> open = c.revealed();
        const auto next = std::find_if(open.begin(), open.end(), [&](int pad) {
            return visited.empty() || neighbours(visited.back(), pad);
        });
        ASSERT_NE(next, open.end()) << "no revealed pad next to the slide at step " << step;
        const engine::Point at = app::board::padCentre(*next);
        // One finger begins once and then only moves; a new touch would start a new count and
        // could score beyond five.
        c.game().pointer(0, visited.empty() ? engine::TouchPhase::Began : engine::TouchPhase::Moved, at);
        c.game().advance(Scenario::kFrame);
        visited.push_back(*next);
    }
    EXPECT_EQ(c.hits(), "5/30");
    // Four sounds for five hits: the fifth pad scores silently, and the sixth adds neither.
    EXPECT_EQ(c.board().padSoundsPlayed(), std::vector<int>(visited.begin(), visited.begin() + 4));
    c.game().pointer(0, engine::TouchPhase::Ended, app::board::padCentre(visited.back()));
    c.game().advance(Scenario::kFrame);
    EXPECT_EQ(c.hits(), "5/30");
}

TEST(BoardRedemption, TwentyNineHitsLoseALifeAndTheThirtiethWinsAtOnce) {
    struct Case {
        int hits;
        int phase;  // right after the last hit
        int lives;
        const char* next;
    };
    // With 29 hits the challenge is still running and has to time out; the thirtieth ends it on
    // the spot. The loop also relies on the hits fitting into the fifteen seconds, as the phase
    // checked after it would otherwise differ.
    for (const Case& k : std::vector<Case>{{29, Game::gamePhase_playItemRedemption, 2, "LoseLife"},
                                           {30, Game::gamePhase_endingRedemption, 3, "GameBoard"}}) {
        Challenge c;
        c.open();
        for (int i = 0; i < k.hits; ++i) c.hitOne();
        EXPECT_EQ(c.board().state().currentPhase, k.phase) << k.hits;
        // Longer than the whole fifteen seconds, so a challenge that isn't won has run out
        // whatever time the hits took.
        c.game().advance(16.0);
        EXPECT_EQ(c.board().state().lives, k.lives) << k.hits;
        EXPECT_EQ(c.game().screenName(), k.next) << k.hits;
        EXPECT_EQ(c.board().state().playItemInUse, std::string(Game::item_NOTHING)) << "used up either way";
    }
}

TEST(BoardRedemption, AWonChallengeShowsTheSequenceAgainAndAWrongBeatThenCostsALife) {
    Challenge c;
    c.open();
    for (int i = 0; i < 30; ++i) c.hitOne();
    EXPECT_EQ(c.board().state().currentPhase, Game::gamePhase_endingRedemption);
    EXPECT_EQ(c.board().state().playItemInUse, std::string(Game::item_NOTHING));
    EXPECT_EQ(c.game().sounds().playedNames().back(), "redemptionSuccess");
    EXPECT_THAT(c.game().sounds().playingNames(), ::testing::Not(::testing::Contains("redemptionBgTicker")));
    for (const char* gone :
         {"redemptionWhiteIcon", "redemptionHits", "redemptionCountdown", "redemptionCover1"}) {
        EXPECT_FALSE(c.shows(gone)) << gone;
    }
    // Back to the start of the sequence: none of its two beats, 3 and 7, is counted as played.
    EXPECT_EQ(c.game().labelText("beatCounter"), "0/2");
    // From here the list holds only what follows the win, so the later check sees the new playback
    // alone, and would also catch a sound from the touch on pad 3 in between.
    c.game().sounds().clear();
    const double won = c.game().clock().nowSeconds();
    const auto since = [&] { return c.game().clock().nowSeconds() - won; };

    c.board().advanceUntil([&] { return since() >= 1.5; });
    const auto banner = c.game().see("redeemedHugeText");
    ASSERT_TRUE(banner);
    // The banner enters with its left edge at 720 and leaves when that edge reaches minus its
    // width. Half of that way puts it in the centre: a banner 400 wide would have its edge at 720
    // - 560 = 160.
    EXPECT_NEAR(banner->box.x, 720.f - (720.f + banner->box.width) / 2.f, 45.f) << "half way across";
    EXPECT_NEAR(c.widget("redemptionBackdrop").alpha(), 0.5f, 0.05);
    c.board().touch(3);
    EXPECT_EQ(c.game().labelText("beatCounter"), "0/2") << "no touches until the playback";

    c.board().advanceUntil([&] { return since() >= 3.1; });
    EXPECT_FALSE(c.shows("redeemedHugeText"));
    EXPECT_FALSE(c.shows("redemptionBackdrop"));
    EXPECT_EQ(c.game().window().backgroundColor(), kPlain);
    EXPECT_EQ(c.game().stage().color(), kPlain);
    EXPECT_EQ(c.game().sounds().playedNames().back(), "success");
    EXPECT_NEAR(c.widget("logo").alpha(), 1.f, 0.01);
    EXPECT_TRUE(c.shows("watchText"));

    c.board().advanceUntil([&] { return c.board().state().currentPhase == Game::gamePhase_playWatch; });
    EXPECT_NEAR(since(), 4.0, 0.05) << "when the new watch caption has come in";
    c.board().watchToTheEnd();
    EXPECT_EQ(c.board().padSoundsPlayed(), (std::vector<int>{3, 7})) << "the whole sequence shown again";
    // The same wrong pad that started the challenge. The item was used up by the win, so this time
    // the life is lost at once.
    c.board().touch(5);
    EXPECT_EQ(c.board().state().lives, 2) << "Redemption acts once per turn";
    c.board().advanceUntil([&] { return c.game().screenName() == "LoseLife"; });
}

// A script wins the challenge as a player would: a pad under its cover cannot be reached, so every
// tap that lands is a hit.
TEST(BoardRedemption, AScriptTappingTheRevealedPadsWinsAndTheBoardResumes) {
    Challenge c;
    try {
        // One tap within five seconds. The countdown lasts ten, so the script gives up while the
        // pads are all still covered, and the error must report that no tap landed.
        c.game().play("tapeach beat* 1 5\n");
        ADD_FAILURE() << "a pad was reached through its cover during the countdown";
    } catch (const engine::ScriptError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(
                                      "line 1: 0 of 1 taps on beat* landed within 5 s (showing: GameBoard)"));
    }
    EXPECT_EQ(c.hits(), "0/30");
    // Fifteen seconds leave room for the rest of the countdown before the ten hits.
    c.game().play("tapeach beat* 10 15\n");
    EXPECT_EQ(c.hits(), "10/30");
    // Twenty more make thirty and win; the script then waits for the banner of the closing scene.
    c.game().play("tapeach beat* 20 10\nwaitfor redeemedHugeText 1\n");
    EXPECT_EQ(c.board().state().currentPhase, Game::gamePhase_endingRedemption);
    EXPECT_EQ(c.board().state().lives, 3);
    c.board().advanceUntil([&] { return c.board().state().currentPhase == Game::gamePhase_playWatch; });
    EXPECT_EQ(c.game().screenName(), "GameBoard");
}

TEST(BoardScreenshots, TheCountdownAndTheRunningChallengeLookTheirPart) {
    Challenge c(Scenario::Backend::Offscreen);
    // Stage positions have to be mapped to window pixels before the saved image can be sampled.
    const engine::StageViewport fitted = engine::fitStage(engine::kDesignWidth, engine::kDesignHeight);
    const auto shoot = [&](const char* name) {
        const auto out = std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / name;
        c.game().savePng(out);
        return sdl::loadPng(out);
    };
    const auto sum = [&](const sdl::PixelImage& shot, engine::Point at) {
        // The three colour channels added up: 0 is black and 765 is white.
        const engine::Point window = fitted.toWindow(at);
        const auto* px = shot.at(static_cast<int>(window.x), static_cast<int>(window.y));
        return px[0] + px[1] + px[2];
    };

    c.untilSinceWrongBeat(6.2);
    const sdl::PixelImage countdown = shoot("board_redemption_countdown.png");
    const auto three = c.game().see("hugeText3");
    ASSERT_TRUE(three);
    const engine::Point threeAt{three->box.x + three->box.width / 2.f,
                                three->box.y + three->box.height / 2.f};
    EXPECT_NEAR(threeAt.x, 360.f, 1.f);
    EXPECT_NEAR(threeAt.y, 622.f, 1.f);
    // Near the bottom edge, well away from the numeral, so only the backdrop is measured.
    EXPECT_LT(sum(countdown, {360.f, 1020.f}), 10) << "the backdrop is black";
    EXPECT_GT(sum(countdown, {threeAt.x + 5.f, threeAt.y}), 300) << "the numeral shows over it";

    c.open();
    // Gives pads time to come out; the checks below need at least one revealed.
    c.game().advance(1.5);
    const sdl::PixelImage running = shoot("board_redemption.png");
    EXPECT_LT(sum(running, {30.f, 1000.f}), 10) << "the black backdrop behind the board";
    const auto icon = c.game().see("redemptionWhiteIcon");
    ASSERT_TRUE(icon);
    EXPECT_NEAR(icon->box.x + icon->box.width / 2.f, 260.f, 1.f);
    EXPECT_NEAR(icon->box.y + icon->box.height / 2.f, 200.f, 1.f);
    EXPECT_GT(sum(running, {260.f, 215.f}), 600) << "the white icon";
    const std::vector<int> open = c.revealed();
    ASSERT_FALSE(open.empty());
    // Finds the lowest pad that is still covered: with 1 and 3 revealed it stops at 2, with 2 and
    // 5 revealed it stays at 1.
    int hidden = 1;
    while (std::find(open.begin(), open.end(), hidden) != open.end()) ++hidden;
    const engine::Point revealedAt = app::board::padCentre(open.front()),
                        coveredAt = app::board::padCentre(hidden);
    // Both pads are sampled 20 units below their centre, and the revealed one must be brighter by
    // more than 100 of the possible 765.
    EXPECT_GT(sum(running, {revealedAt.x, revealedAt.y + 20.f}),
              sum(running, {coveredAt.x, coveredAt.y + 20.f}) + 100)
        << "a revealed pad shows its colour, a covered one is dark";
}

}  // namespace
}  // namespace veltrino::support
