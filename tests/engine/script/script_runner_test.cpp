/*
 * Runs parsed scripts against a recording target and a manual clock, and checks which calls arrive
 * and when. A test starts a script, then calls update() on the runner directly or through frame(),
 * which moves the clock first. One update carries on through steps until one has to wait, a step
 * fails, or the script ends. In between, the test changes what the target claims to show, which is
 * how waits are fulfilled or left to run into their limits.
 */
#include "engine/script/ScriptRunner.h"

#include "engine/script/ScriptTarget.h"
#include "engine/time/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes down what the script did, one word a call.
class RecordingTarget final : public ScriptTarget {
public:
    void pointer(TouchPhase phase, Point at) override {
        // Indexed by the phase's numeric value, so these words must stay in the order of the
        // TouchPhase enumerators.
        const char* names[] = {"down", "move", "still", "up"};
        calls.push_back(std::string(names[static_cast<int>(phase)]) + " " + std::to_string(int(at.x)) + "," +
                        std::to_string(int(at.y)));
    }
    void backKey() override { calls.emplace_back("back"); }
    void typeText(std::string_view utf8) override {
        // Plays a game that refuses the step; the runner is expected to turn the exception into a
        // failure at the step's line.
        if (!keyboard) throw std::runtime_error("no text field has the keyboard");
        calls.push_back("type " + std::string(utf8));
    }
    void saveScreenshot(const std::filesystem::path& file) override {
        calls.push_back("shot " + file.string());
    }
    [[nodiscard]] std::string currentScreen() const override { return screen; }
    [[nodiscard]] std::optional<ShownObject> shownObject(std::string_view name) const override {
        const auto found = shown.find(std::string(name));
        return found == shown.end() ? std::nullopt : std::optional(found->second);
    }
    // The shown objects in name order, those not covered.
    [[nodiscard]] std::optional<ShownObject> reachableObject(const NamePattern& name) const override {
        // The map is sorted by name, which makes the choice predictable: with both uncovered,
        // beat1 is taken before beat2.
        for (const auto& [shownName, object] : shown) {
            if (name.matches(shownName) && !covered.contains(shownName)) return object;
        }
        return std::nullopt;
    }
    void quit() override { calls.emplace_back("quit"); }

    std::vector<std::string> calls;
    std::string screen;
    std::map<std::string, ShownObject> shown;
    // Names that are shown but cannot be reached by a tap; shownObject ignores this set.
    std::set<std::string> covered;
    bool keyboard = true;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    void start(const char* text) {
        // Replaces the runner but keeps the clock and the target, so calls recorded by an earlier
        // script in the same test are still there.
        runner = std::make_unique<ScriptRunner>(parseScript(text), target, clock);
    }
    void frame(double seconds = 1.0 / 60.0) {
        clock.advance(seconds);
        runner->update();
    }

    ManualClock clock;
    RecordingTarget target;
    // Declared last and so destroyed before the clock and the target it works with.
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, StepsTakeTheirTimeOnTheClock) {
    start("tap 10 20\nwait 0.5\nback\ndrag 0 100 200 100 1\nscreenshot a.png\n");
    runner->update();
    EXPECT_THAT(target.calls, ElementsAre("down 10,20", "up 10,20")) << "the wait holds the rest";
    frame(0.49);
    EXPECT_EQ(target.calls.size(), 2u);
    // The wait reaches 0.5 s, and the same update goes on to the next two steps: the back key,
    // then the start of the drag with its first move at the starting point.
    frame(0.01);
    EXPECT_THAT(target.calls, ElementsAre("down 10,20", "up 10,20", "back", "down 0,100", "move 0,100"));
    runner->update();  // no time passed: the finger stays where it is, pressed once
    // Half of the drag's one second has passed, so x is halfway from 0 to 200.
    frame(0.5);
    EXPECT_EQ(target.calls.back(), "move 100,100");
    // At 1.1 s the drag is past its end. The last move is held at the target point, not beyond it,
    // and the finger's release and the screenshot follow in the same update.
    frame(0.6);
    EXPECT_THAT(target.calls,
                ElementsAre("down 10,20", "up 10,20", "back", "down 0,100", "move 0,100", "move 0,100",
                            "move 100,100", "move 200,100", "up 200,100", "shot a.png"));
    EXPECT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failure());
}

TEST_F(ScriptRunnerTest, WaitingForAScreenEndsWhenItShowsOrFailsAtItsLimit) {
    start("waitscreen IndexScreen 2\ntype hi\n");
    frame(1.0);
    EXPECT_TRUE(target.calls.empty());
    target.screen = "IndexScreen";
    frame();
    EXPECT_THAT(target.calls, ElementsAre("type hi"));

    start("\n\nwaitscreen GameBoard 2\nquit\n");
    // The limit counts from the step's first update, so this call starts it without moving the
    // clock.
    runner->update();
    frame(2.0);
    // Exactly 2 s is still within the limit; the failure comes with the 0.01 s after it.
    EXPECT_FALSE(runner->finished());
    frame(0.01);
    ASSERT_TRUE(runner->failure());
    EXPECT_EQ(runner->failure()->line(), 3);
    EXPECT_THAT(runner->failure()->what(),
                HasSubstr("GameBoard was not shown within 2 s (showing: IndexScreen)"));
    frame();
    EXPECT_EQ(target.calls.size(), 1u) << "nothing after the failed step runs";
}

TEST_F(ScriptRunnerTest, AnObjectIsWaitedForAndTappedInItsMiddle) {
    start("waitfor yourTurnBtn 5\ntapon yourTurnBtn\ntapon settingsBtn\nquit\n");
    frame(4.0);
    EXPECT_TRUE(target.calls.empty()) << "held until the object shows";
    // The middle is 100 + 300 / 2 = 250 across and 200 + 80 / 2 = 240 down.
    target.shown["yourTurnBtn"] = {Rect{100.f, 200.f, 300.f, 80.f}, std::nullopt};
    target.screen = "IndexScreen";
    frame();
    EXPECT_THAT(target.calls, ElementsAre("down 250,240", "up 250,240"));
    // Unlike waitfor, tapon does not wait: the missing button fails the script in the same update
    // that tapped the first one.
    ASSERT_TRUE(runner->failure()) << "the settings button is not shown";
    EXPECT_EQ(runner->failure()->line(), 3);
    EXPECT_THAT(runner->failure()->what(),
                HasSubstr("nothing named settingsBtn is shown (showing: IndexScreen)"));

    start("waitfor gamesList 1\n");
    runner->update();
    frame(1.01);
    ASSERT_TRUE(runner->failure());
    EXPECT_THAT(runner->failure()->what(),
                HasSubstr("gamesList was not shown within 1 s (showing: IndexScreen)"));
}

TEST_F(ScriptRunnerTest, ALabelIsWaitedForUntilItReadsTheText) {
    start("waittext status 5 No current games.\ntap 1 1\n");
    runner->update();
    frame(1.0);
    // The empty rectangle will do here, as the step looks at the text and not at the place.
    target.shown["status"] = {Rect{}, "Loading..."};
    frame(1.0);
    EXPECT_TRUE(target.calls.empty()) << "held while the label reads something else";
    target.shown["status"] = {Rect{}, "No current games."};
    frame();
    EXPECT_THAT(target.calls, ElementsAre("down 1,1", "up 1,1"));

    // One limit, three reasons: the object is absent, it reads something else, or it is shown but
    // has no text at all. The message must tell them apart.
    const struct {
        std::optional<ShownObject> status;
        const char* says;
    } cases[] = {
        {std::nullopt, "status did not read \"Ready\" within 2 s (it is not shown)"},
        {ShownObject{Rect{}, "Loading..."},
         "status did not read \"Ready\" within 2 s (it reads \"Loading...\")"},
        {ShownObject{Rect{}, std::nullopt}, "status did not read \"Ready\" within 2 s (it is not a label)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // The target outlives a case, so the label of the one before has to go first.
        target.shown.erase("status");
        if (c.status) target.shown["status"] = *c.status;
        start("waittext status 2 Ready\n");
        runner->update();
        frame(2.01);
        ASSERT_TRUE(runner->failure());
        EXPECT_THAT(runner->failure()->what(), HasSubstr(c.says));
    }
}

TEST_F(ScriptRunnerTest, TapEachTapsOneReachableObjectAFrameUntilEnoughLanded) {
    target.screen = "GameBoard";
    target.shown["beat1"] = {Rect{0.f, 0.f, 100.f, 100.f}, std::nullopt};
    target.shown["beat2"] = {Rect{100.f, 0.f, 100.f, 100.f}, std::nullopt};
    target.covered = {"beat1"};
    start("tapeach beat* 3 2\ntap 1 1\n");
    runner->update();
    EXPECT_THAT(target.calls, ElementsAre("down 150,50", "up 150,50")) << "the covered pad is passed over";
    target.covered = {"beat1", "beat2"};
    frame();
    frame();
    EXPECT_EQ(target.calls.size(), 2u) << "no tap while every pad is covered";
    target.covered.clear();
    // Both pads are free now, and beat1 comes first by name, so the tap lands at 50,50.
    frame();
    EXPECT_EQ(target.calls.size(), 4u) << "one tap a frame";
    // The third tap meets the count, so the step ends and the plain tap after it runs in the same
    // update.
    frame();
    EXPECT_THAT(target.calls, ElementsAre("down 150,50", "up 150,50", "down 50,50", "up 50,50", "down 50,50",
                                          "up 50,50", "down 1,1", "up 1,1"));
    EXPECT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failure());

    const struct {
        const char* script;
        const char* says;
    } cases[] = {
        {"tapeach beat 1 1\n", "0 of 1 taps on beat landed within 1 s (showing: GameBoard)"},
        {"tapeach beat2* 5 1\n", "1 of 5 taps on beat2* landed within 1 s (showing: GameBoard)"},
    };
    // In the first case "beat" has no star and matches neither pad, so no tap lands. In the
    // second, beat2 is free for a single frame and one of the five taps lands.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        target.covered = {"beat2"};
        start(c.script);
        runner->update();
        target.covered.clear();
        frame();
        target.covered = {"beat2"};
        // About 0.967 s have passed with the frame before, just short of the limit; the next 0.05
        // s go past it.
        frame(0.95);
        EXPECT_FALSE(runner->finished());
        frame(0.05);
        ASSERT_TRUE(runner->failure());
        EXPECT_EQ(runner->failure()->line(), 1);
        EXPECT_THAT(runner->failure()->what(), HasSubstr(c.says));
    }
}

TEST_F(ScriptRunnerTest, AStepTheGameRefusesStopsTheScriptAtItsLine) {
    target.keyboard = false;
    start("back\ntype hello\nquit\n");
    runner->update();
    ASSERT_TRUE(runner->failure());
    EXPECT_EQ(runner->failure()->line(), 2);
    EXPECT_THAT(runner->failure()->what(), HasSubstr("no text field has the keyboard"));
    // The step before the refused one has run, and the quit after it has not.
    EXPECT_THAT(target.calls, ElementsAre("back"));
}

TEST_F(ScriptRunnerTest, QuitEndsTheScript) {
    start("quit\ntap 1 1\n");
    runner->update();
    EXPECT_TRUE(runner->finished());
    EXPECT_THAT(target.calls, ElementsAre("quit"));
}

}  // namespace
}  // namespace veltrino::engine
