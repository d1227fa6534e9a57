/*
 * Checks when a timer queue fires its callbacks and what its handles report. Timers are started
 * against a manual clock, and moving the clock fires nothing until update() is called. The tests
 * also cover callbacks that change the queue while it is firing, and a handle that outlives the
 * queue.
 */
#include "engine/time/TimerQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

TEST(TimerQueue, FiresDueTimersInDueOrderAndStartOrderOnTies) {
    ManualClock clock;
    TimerQueue timers(clock);
    std::vector<std::string> fired;
    // Started out of due order on purpose, with two timers sharing 0.1 s, so that sorting and the
    // tie rule both show.
    timers.start(0.3, [&] { fired.emplace_back("c"); });
    timers.start(0.1, [&] { fired.emplace_back("a1"); });
    timers.start(0.2, [&] { fired.emplace_back("b"); });
    timers.start(0.1, [&] { fired.emplace_back("a2"); });
    auto late = timers.start(0.6, [&] { fired.emplace_back("late"); });

    clock.advance(0.05);
    timers.update();
    EXPECT_TRUE(fired.empty());

    // The clock is now at 0.5 s: four timers are due in one update, and the one at 0.6 s stays.
    clock.advance(0.45);
    timers.update();
    EXPECT_EQ(fired, (std::vector<std::string>{"a1", "a2", "b", "c"}));
    EXPECT_TRUE(late.isRunning());
    EXPECT_FALSE(timers.empty());
}

TEST(TimerQueue, HandlesCancelAndReportWhetherTheTimerIsRunning) {
    ManualClock clock;
    TimerQueue timers(clock);
    int fired = 0;
    auto kept = timers.start(1.0, [&] { ++fired; });
    auto cancelled = timers.start(1.0, [&] { fired += 100; });
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isRunning());
    EXPECT_TRUE(kept.isRunning());

    clock.advance(1.0);
    timers.update();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(kept.isRunning());
    EXPECT_TRUE(timers.empty());
    kept.cancel();  // after firing: nothing happens

    // A default handle belongs to no timer; it reports not running, and cancelling it does
    // nothing.
    TimerHandle none;
    EXPECT_FALSE(none.isRunning());
    none.cancel();
}

TEST(TimerQueue, CallbacksMayStartAndCancelTimers) {
    ManualClock clock;
    TimerQueue timers(clock);
    std::vector<std::string> fired;
    TimerHandle victim;
    TimerHandle first;
    // Both handles are captured by reference, because they are assigned only after the lambda
    // exists.
    first = timers.start(0.1, [&] {
        fired.emplace_back("first");
        first.cancel();  // cancelling the timer that is firing is harmless
        victim.cancel();
        // Due at once, yet held for the next update, so a callback that keeps restarting itself
        // cannot trap update() in a loop.
        timers.start(0.0, [&] { fired.emplace_back("restarted"); });
    });
    victim = timers.start(0.2, [&] { fired.emplace_back("victim"); });

    // Both timers are due by now, so only the cancel inside the first callback keeps the victim
    // from firing.
    clock.advance(1.0);
    timers.update();
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));  // a timer started now waits a turn
    timers.update();
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "restarted"}));
}

TEST(TimerQueue, HandleOutlivingItsQueueIsHarmless) {
    ManualClock clock;
    TimerHandle handle;
    {
        // The inner scope destroys the queue while its timer is still pending, leaving the handle
        // with nothing to refer to.
        TimerQueue timers(clock);
        handle = timers.start(1.0, [] {});
    }
    handle.cancel();
    EXPECT_FALSE(handle.isRunning());
}

TEST(TimerQueue, RejectsAnEmptyCallback) {
    ManualClock clock;
    TimerQueue timers(clock);
    EXPECT_THROW(timers.start(1.0, nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace veltrino::engine
