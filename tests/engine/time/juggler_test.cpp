/*
 * Checks how a juggler passes time to the tweens, delayed calls, frame handlers and nested
 * jugglers it holds. Time is given straight to advanceTime() in seconds, so no clock is involved.
 * Several tests look at lifetime: when finished objects are let go, and what happens when a
 * callback removes, purges or cancels entries while an update is under way.
 */
#include "engine/time/Juggler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

struct Box {
    float x = 0.f;
};

// The box is captured by reference, so it has to outlive the tween's last step. Its address is
// also the key by which containsTweens() and removeTweens() find the tween. Callers may drop the
// result, as the juggler keeps the tween until it ends.
std::shared_ptr<Tween> tweenX(Juggler& juggler, Box& box, float end, double duration = 1.0) {
    auto tween = juggler.tween(&box, duration);
    tween->animate([&box] { return box.x; }, [&box](float v) { box.x = v; }, end);
    return tween;
}

TEST(Juggler, StoppedNothingAdvancesAndEverythingResumesWhereItStopped) {
    Juggler juggler;
    Box box;
    int calls = 0;
    int frames = 0;
    tweenX(juggler, box, 100.f);
    juggler.delayedCall([&] { ++calls; }, 0.75);
    juggler.onEnterFrame([&](double) { ++frames; });

    juggler.advanceTime(0.5);
    juggler.stop();
    EXPECT_FALSE(juggler.isRunning());
    // These ten seconds are lost: after the restart, the next 0.25 s brings the total to 0.75,
    // exactly when the delayed call is due.
    juggler.advanceTime(10.0);
    EXPECT_FLOAT_EQ(box.x, 50.f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(frames, 1);

    juggler.start();
    juggler.advanceTime(0.25);
    EXPECT_FLOAT_EQ(box.x, 75.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frames, 2);
    EXPECT_DOUBLE_EQ(juggler.elapsedTime(), 0.75);
}

TEST(Juggler, FinishedObjectsAreDroppedAfterTheirLastStep) {
    Juggler juggler;
    Box box;
    auto tween = tweenX(juggler, box, 1.f, 0.5);
    EXPECT_TRUE(juggler.contains(tween.get()));
    EXPECT_TRUE(juggler.containsTweens(&box));
    juggler.advanceTime(0.5);
    EXPECT_FALSE(juggler.contains(tween.get()));
    EXPECT_FALSE(juggler.containsTweens(&box));
    // The local pointer is the sole owner left, so the juggler has released its reference as well.
    EXPECT_EQ(tween.use_count(), 1);
}

TEST(Juggler, RemoveTweensTakesOnlyThatTargetsTweens) {
    Juggler juggler;
    Box a;
    Box b;
    tweenX(juggler, a, 100.f);
    // A second tween on the same target shows that removal takes all of them, not just the first
    // match.
    tweenX(juggler, a, 100.f);
    tweenX(juggler, b, 100.f);
    auto call = juggler.delayedCall([] {}, 5.0);
    juggler.removeTweens(&a);
    juggler.advanceTime(0.5);
    EXPECT_FLOAT_EQ(a.x, 0.f);
    EXPECT_FLOAT_EQ(b.x, 50.f);
    EXPECT_TRUE(juggler.contains(call.get()));
}

TEST(Juggler, ChangesDuringAnUpdateAreSafe) {
    Juggler juggler;
    Box early;
    Box late;
    Box added;
    std::vector<std::string> order;

    // Removes the tween after it in the list, and itself.
    std::shared_ptr<FrameHandler> remover;
    // Added first, so it runs before the two tweens. The pointer is captured by reference because
    // it is assigned after the lambda is made.
    remover = juggler.onEnterFrame([&](double) {
        order.emplace_back("remover");
        juggler.removeTweens(&late);
        juggler.remove(remover.get());
        remover.reset();  // the last outside owner goes while it runs
        // Still uses the lambda's captures after the handler was removed and its outside pointer
        // reset, so the juggler has to keep the running handler alive until it returns.
        tweenX(juggler, added, 100.f);
    });
    tweenX(juggler, early, 100.f)->onUpdate([&] { order.emplace_back("early"); });
    tweenX(juggler, late, 100.f)->onUpdate([&] { order.emplace_back("late"); });

    juggler.advanceTime(0.5);
    // "late" is missing although it was in the list when the update began: a removal takes effect
    // within the same pass.
    EXPECT_EQ(order, (std::vector<std::string>{"remover", "early"}));
    EXPECT_FLOAT_EQ(late.x, 0.f);
    EXPECT_FLOAT_EQ(added.x, 0.f);  // added during the update: first moves on the next one

    juggler.advanceTime(0.5);
    EXPECT_FLOAT_EQ(added.x, 50.f);
    EXPECT_FLOAT_EQ(early.x, 100.f);
}

TEST(Juggler, PurgeFromInsideACallbackReleasesEverythingSafely) {
    Juggler juggler;
    Box box;
    int after = 0;
    // The end value is written before onComplete runs, so x is 100 even though the purge then
    // drops the tween. The frame handler behind it must not run in the rest of that update.
    tweenX(juggler, box, 100.f, 0.25)->onComplete([&] { juggler.purge(); });
    juggler.onEnterFrame([&](double) { ++after; });
    juggler.advanceTime(0.25);
    juggler.advanceTime(0.25);
    EXPECT_EQ(after, 0);
    EXPECT_FLOAT_EQ(box.x, 100.f);
}

TEST(Juggler, DelayedCallsRepeatCatchUpAndCancel) {
    Juggler juggler;
    int thrice = 0;
    int forever = 0;
    int selfCancelling = 0;
    // The last argument is the number of calls; 0 repeats until cancelled.
    juggler.delayedCall([&] { ++thrice; }, 0.5, 3);
    auto endless = juggler.delayedCall([&] { ++forever; }, 0.5, 0);
    std::shared_ptr<DelayedCall> once;
    once = juggler.delayedCall(
        [&] {
            ++selfCancelling;
            once->cancel();
        },
        0.1, 0);

    // Four calls of the 0.1 s repeat fall due in this step, but the first one cancels it, so the
    // count stays at 1.
    juggler.advanceTime(0.4);
    EXPECT_EQ(thrice, 0);
    juggler.advanceTime(0.1);
    EXPECT_EQ(thrice, 1);
    juggler.advanceTime(2.0);  // one long frame fires every call that fell due in it
    EXPECT_EQ(thrice, 3);
    // 2.5 s have passed in all, which makes five calls at 0.5 s intervals, while the limited one
    // stopped at three.
    EXPECT_EQ(forever, 5);
    EXPECT_EQ(selfCancelling, 1);

    endless->cancel();
    juggler.advanceTime(5.0);
    EXPECT_EQ(forever, 5);
    EXPECT_FALSE(juggler.contains(endless.get()));
}

TEST(Juggler, GuardedCallsAndHandlersStopOnceTheirOwnerIsGone) {
    Juggler juggler;
    auto screen = std::make_shared<int>(0);
    int calls = 0;
    int frames = 0;
    // The guard watches the screen without owning it, so the reset below really ends its life, and
    // the call due at 1 s is not made.
    juggler.delayedCall([&] { ++calls; }, 1.0)->guard(screen);
    juggler.onEnterFrame([&](double) { ++frames; })->guard(screen);
    juggler.advanceTime(0.5);
    screen.reset();
    juggler.advanceTime(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(frames, 1);
}

TEST(Juggler, NestedJugglerFollowsItsParent) {
    Juggler parent;
    auto child = std::make_shared<Juggler>();
    Box box;
    tweenX(*child, box, 100.f);
    parent.add(child);
    parent.add(child);  // a second add is ignored, or the child would move twice as fast
    parent.advanceTime(0.25);
    EXPECT_FLOAT_EQ(box.x, 25.f);
    parent.stop();
    // A stopped parent passes no time on, so the child holds still without being stopped itself.
    parent.advanceTime(0.25);
    EXPECT_FLOAT_EQ(box.x, 25.f);
}

}  // namespace
}  // namespace veltrino::engine
