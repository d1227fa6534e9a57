/*
 * Steps single tweens by hand, without a juggler, and checks the values they write and the
 * callbacks they make. Box is the usual target, and moveX() animates its x while counting the
 * writes. The tests go through delay, curves, repeats and zero duration, and end with guards that
 * expire between steps or in the middle of one.
 */
#include "engine/time/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

struct Box {
    float x = 0.f;
    float y = 0.f;
    // Tells a property that was left alone from one that was written with the value it already
    // had.
    int writes = 0;
};

// Returns the tween so that further settings can be chained. Both lambdas hold the box by
// reference, so it must outlive the last write.
Tween& moveX(Tween& tween, Box& box, float end) {
    return tween.animate([&box] { return box.x; },
                         [&box](float v) {
                             box.x = v;
                             ++box.writes;
                         },
                         end);
}

TEST(Tween, WaitsOutItsDelayAndStartsFromTheValueAtThatMoment) {
    Box box{10.f};
    std::vector<std::string> events;
    Tween tween(&box, 1.0);
    moveX(tween, box, 110.f)
        .delay(0.5)
        .onStart([&] { events.emplace_back("start"); })
        .onUpdate([&] { events.emplace_back("update"); })
        .onComplete([&] { events.emplace_back("complete"); });

    tween.advanceTime(0.25);
    EXPECT_EQ(box.writes, 0);
    EXPECT_TRUE(events.empty());
    // The start value is read when the delay ends, not when the tween is set up: halfway from 20
    // to 110 is 65, where starting from 10 would give 60.
    box.x = 20.f;  // moved by something else before the tween starts

    tween.advanceTime(0.75);  // 0.5 into the run
    EXPECT_FLOAT_EQ(box.x, 65.f);
    tween.advanceTime(0.75);  // past the end: lands exactly on the end value
    EXPECT_FLOAT_EQ(box.x, 110.f);
    EXPECT_TRUE(tween.isFinished());
    // The step that crosses the delay gives both start and update, and the last step updates
    // before it completes.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "update", "complete"}));

    // A finished tween ignores further time, so the write count stays at 2.
    tween.advanceTime(1.0);
    EXPECT_EQ(box.writes, 2);
}

TEST(Tween, CurvesApplyBetweenStartAndEnd) {
    Box box;
    Tween tween(&box, 2.0, Transition::EaseOutBack);
    moveX(tween, box, 100.f);
    tween.advanceTime(1.0);
    EXPECT_NEAR(box.x, 108.76975f, 1e-3);  // the back curve overshoots mid-way
}

TEST(Tween, RepeatsWithReverseAndCarriesTimeAcrossRuns) {
    Box box;
    int repeats = 0;
    int completes = 0;
    Tween tween(&box, 1.0);
    moveX(tween, box, 100.f).repeatCount(3).reverse().onRepeat([&] { ++repeats; }).onComplete([&] {
        ++completes;
    });

    // Time left over at the end of a run goes into the next: 0.5 + 0.75 is 0.25 into the second
    // run, which goes backwards from 100 and so gives 75. The third run goes forwards again, so
    // the tween ends on 100.
    const struct {
        double step;
        float x;
    } script[] = {
        {0.5, 50.f},   // first run, forwards
        {0.75, 75.f},  // 0.25 into the second run, backwards
        {0.5, 25.f},   // 0.75 into the second run
        {0.5, 25.f},   // 0.25 into the third run, forwards again
        {5.0, 100.f},  // done
    };
    for (const auto& step : script) {
        tween.advanceTime(step.step);
        EXPECT_FLOAT_EQ(box.x, step.x) << "after a step of " << step.step;
    }
    // onRepeat runs between runs, so three runs give two repeats, and the last end counts as
    // completion instead.
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(tween.isFinished());
}

TEST(Tween, RepeatCountZeroRunsForever) {
    Box box;
    Tween tween(&box, 1.0);
    moveX(tween, box, 100.f).repeatCount(0);
    // Ten whole runs and a quarter of the next. Without reverse, each run starts again from 0.
    tween.advanceTime(10.25);
    EXPECT_FLOAT_EQ(box.x, 25.f);
    EXPECT_FALSE(tween.isFinished());
}

TEST(Tween, MovesSeveralPropertiesTogether) {
    Box box{0.f, 100.f};
    Tween tween(&box, 1.0);
    moveX(tween, box, 10.f).animate([&] { return box.y; }, [&](float v) { box.y = v; }, 0.f);
    tween.advanceTime(0.5);
    EXPECT_FLOAT_EQ(box.x, 5.f);
    EXPECT_FLOAT_EQ(box.y, 50.f);
}

TEST(Tween, ZeroDurationJumpsToTheEndOnTheFirstStep) {
    Box box;
    bool completed = false;
    Tween tween(&box, 0.0);
    // Runs of no length use up no time, so carrying the rest of a step from run to run would not
    // end. The step has to return even with an endless repeat.
    moveX(tween, box, 7.f).repeatCount(0).onRepeat([] {});
    tween.advanceTime(0.016);
    EXPECT_FLOAT_EQ(box.x, 7.f);

    Tween once(&box, 0.0);
    // Nothing is animated here, yet the tween still has to complete.
    once.onComplete([&] { completed = true; });
    once.advanceTime(0.016);
    EXPECT_TRUE(completed);
}

TEST(Tween, ExpiredGuardEndsTheTweenWithoutTouchingTheTarget) {
    auto box = std::make_shared<Box>();
    bool completed = false;
    Tween tween(box.get(), 1.0);
    moveX(tween, *box, 100.f).guard(box).onComplete([&] { completed = true; });
    tween.advanceTime(0.5);
    ASSERT_EQ(box->writes, 1);

    std::weak_ptr<Box> watch = box;
    box.reset();  // the screen owning the target is released
    // Shows that neither the tween nor its guard keeps the box alive; the setter now holds a
    // dangling reference that must not be used.
    ASSERT_TRUE(watch.expired());
    tween.advanceTime(1.0);  // under ASan a write here would be a use after free
    EXPECT_TRUE(tween.isFinished());
    EXPECT_FALSE(completed);
}

TEST(Tween, GuardReleasedByItsOwnCallbackStopsBeforeTheNextWrite) {
    auto token = std::make_shared<int>(0);
    Box box;
    bool completed = false;
    Tween tween(&box, 1.0);
    // The guard has to be checked again after onStart returns, since the callback itself releases
    // the token. The step of 2 s runs past the end, yet neither the write nor the completion may
    // follow.
    moveX(tween, box, 100.f).guard(token).onStart([&] { token.reset(); }).onComplete([&] {
        completed = true;
    });
    tween.advanceTime(2.0);
    EXPECT_EQ(box.writes, 0);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tween.isFinished());
}

}  // namespace
}  // namespace veltrino::engine
