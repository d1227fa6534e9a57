/*
 * Runs a frame loop on a manual clock to check how passing time reaches its timers and its
 * juggler. The fixture tweens x, so its value shows how much time the juggler was given.
 */
#include "engine/time/FrameLoop.h"
#include "engine/time/FrameStepping.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace veltrino::engine {
namespace {

struct LoopFixture : ::testing::Test {
    ManualClock clock;
    // Takes the clock in its initialiser, so the clock must be declared first.
    FrameLoop loop{clock};
    float x = 0.f;

    void tweenX(float end, double duration) {
        loop.juggler().tween(&x, duration)->animate([this] { return x; }, [this](float v) { x = v; }, end);
    }
};

TEST_F(LoopFixture, ALongStallMovesTheJugglerByOneCappedStep) {
    tweenX(100.f, 1.0);
    clock.advance(5.0);
    // The 5 s stall is cut to 0.25 s and the rest is dropped, not owed: the next tick moves x by
    // its own 0.125 s.
    EXPECT_DOUBLE_EQ(loop.tick(), 0.25);
    EXPECT_FLOAT_EQ(x, 25.f);
    clock.advance(0.125);
    EXPECT_DOUBLE_EQ(loop.tick(), 0.125);
    EXPECT_FLOAT_EQ(x, 37.5f);
}

TEST_F(LoopFixture, TimersFireWhileTheJugglerIsStopped) {
    tweenX(100.f, 1.0);
    int fired = 0;
    loop.timers().start(1.0, [&] { ++fired; });
    loop.juggler().stop();
    advanceFrames(loop, clock, 1.5);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(x, 0.f);

    loop.juggler().start();
    // The 1.5 s spent stopped do not count, so x is halfway after this 0.5 s.
    advanceFrames(loop, clock, 0.5);
    EXPECT_NEAR(x, 50.f, 1e-3);
}

TEST_F(LoopFixture, TimersFireBeforeTheJugglerMovesInTheSameTick) {
    float seenByTimer = -1.f;
    tweenX(100.f, 1.0);
    loop.timers().start(0.125, [&] { seenByTimer = x; });
    clock.advance(0.125);
    loop.tick();
    EXPECT_FLOAT_EQ(seenByTimer, 0.f);
    EXPECT_FLOAT_EQ(x, 12.5f);
}

TEST_F(LoopFixture, AdvanceFramesStepsAtTheFrameRateWithOneShortLastFrame) {
    int frames = 0;
    double longest = 0.0;
    loop.juggler().onEnterFrame([&](double dt) {
        ++frames;
        longest = std::max(longest, dt);
    });
    advanceFrames(loop, clock, 0.5);
    EXPECT_EQ(frames, 30);
    // 0.51 s at 60 frames a second is 30.6 frames: 30 whole ones and a short one.
    advanceFrames(loop, clock, 0.51);
    EXPECT_EQ(frames, 30 + 31);
    EXPECT_NEAR(longest, 1.0 / 60.0, 1e-9);
    EXPECT_NEAR(clock.nowSeconds(), 1.01, 1e-9);
    EXPECT_NEAR(loop.juggler().elapsedTime(), 1.01, 1e-9);
    EXPECT_THROW(advanceFrames(loop, clock, 1.0, 0.0), std::invalid_argument);
}

}  // namespace
}  // namespace veltrino::engine
