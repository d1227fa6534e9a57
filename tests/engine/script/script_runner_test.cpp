#include "engine/script/ScriptRunner.h"

#include "engine/script/ScriptTarget.h"
#include "engine/time/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
        const char* names[] = {"down", "move", "still", "up"};
        calls.push_back(std::string(names[static_cast<int>(phase)]) + " " + std::to_string(int(at.x)) + "," +
                        std::to_string(int(at.y)));
    }
    void backKey() override { calls.emplace_back("back"); }
    void typeText(std::string_view utf8) override {
        if (!keyboard) throw std::runtime_error("no text field has the keyboard");
        calls.push_back("type " + std::string(utf8));
    }
    void saveScreenshot(const std::filesystem::path& file) override {
        calls.push_back("shot " + file.string());
    }
    [[nodiscard]] std::string currentScreen() const override { return screen; }
    void quit() override { calls.emplace_back("quit"); }

    std::vector<std::string> calls;
    std::string screen;
    bool keyboard = true;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    void start(const char* text) {
        runner = std::make_unique<ScriptRunner>(parseScript(text), target, clock);
    }
    void frame(double seconds = 1.0 / 60.0) {
        clock.advance(seconds);
        runner->update();
    }

    ManualClock clock;
    RecordingTarget target;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, StepsTakeTheirTimeOnTheClock) {
    start("tap 10 20\nwait 0.5\nback\ndrag 0 100 200 100 1\nscreenshot a.png\n");
    runner->update();
    EXPECT_THAT(target.calls, ElementsAre("down 10,20", "up 10,20")) << "the wait holds the rest";
    frame(0.49);
    EXPECT_EQ(target.calls.size(), 2u);
    frame(0.01);
    EXPECT_THAT(target.calls, ElementsAre("down 10,20", "up 10,20", "back", "down 0,100", "move 0,100"));
    runner->update();  // no time passed: the finger stays where it is, pressed once
    frame(0.5);
    EXPECT_EQ(target.calls.back(), "move 100,100");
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
    runner->update();
    frame(2.0);
    EXPECT_FALSE(runner->finished());
    frame(0.01);
    ASSERT_TRUE(runner->failure());
    EXPECT_EQ(runner->failure()->line(), 3);
    EXPECT_THAT(runner->failure()->what(),
                HasSubstr("GameBoard was not shown within 2 s (showing: IndexScreen)"));
    frame();
    EXPECT_EQ(target.calls.size(), 1u) << "nothing after the failed step runs";
}

TEST_F(ScriptRunnerTest, AStepTheGameRefusesStopsTheScriptAtItsLine) {
    target.keyboard = false;
    start("back\ntype hello\nquit\n");
    runner->update();
    ASSERT_TRUE(runner->failure());
    EXPECT_EQ(runner->failure()->line(), 2);
    EXPECT_THAT(runner->failure()->what(), HasSubstr("no text field has the keyboard"));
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
