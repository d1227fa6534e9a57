/*
 * Checks how a stage turns pointer reports into touch events for display objects. Reports go in
 * through the scene's pointer helper and listeners write text lines to a log, so one comparison
 * covers the order, phase, id, target and object under the finger. The tests go on to bubbling,
 * several fingers at once, reports out of sequence, blocking, and objects released in the middle
 * of a touch.
 */
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/input/TouchEvent.h"
#include "engine/screens/Stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
    }
    // Reached only by a value outside the four phases; it gives the function a result on every
    // path.
    return "?";
}

// Null is a real case here: an event can outlive its target, and "none" then stands in the log.
std::string nameOf(const DisplayObject* object) { return object == nullptr ? "none" : object->name(); }

// Two pads side by side in a group: left at x 0..100, right at x 120..220, both y 0..100.
struct Scene {
    Stage stage;
    std::shared_ptr<Sprite> group = std::make_shared<Sprite>();
    std::shared_ptr<Quad> left = std::make_shared<Quad>(100.f, 100.f);
    std::shared_ptr<Quad> right = std::make_shared<Quad>(100.f, 100.f);
    std::vector<std::string> log;

    Scene() {
        stage.setName("stage");
        group->setName("group");
        left->setName("left");
        right->setName("right");
        right->setX(120.f);
        group->addChild(left);
        group->addChild(right);
        stage.screenLayer().addChild(group);
    }
    // Records "<listener> <phase> id target over" for every event it hears.
    Connection record(DisplayObject& object, const std::string& label) {
        // The label is captured by value because callers pass temporaries, while the log is
        // reached through this, so the scene must outlive the events.
        return object.addTouchListener([this, label](TouchEvent& e) {
            log.push_back(label + " " + phaseName(e.phase()) + " " + std::to_string(e.id()) + " " +
                          nameOf(e.target()) + " " + nameOf(e.over()));
        });
    }
    void pointer(int id, TouchPhase phase, float x, float y) { stage.touches().onPointer(id, phase, x, y); }
};

TEST(Touch, StaysWithTheObjectItBeganOnAndReportsWhatIsUnder) {
    Scene s;
    s.record(*s.left, "L");
    s.record(*s.right, "R");
    Point lastGlobal;
    s.left->addTouchListener([&](TouchEvent& e) { lastGlobal = e.global(); });

    s.pointer(1, TouchPhase::Began, 50.f, 50.f);
    // x 110 falls between the left pad's edge at 100 and the right pad's start at 120. The target
    // stays left, but the object under the finger is the stage.
    s.pointer(1, TouchPhase::Moved, 110.f, 50.f);  // the gap
    s.pointer(1, TouchPhase::Moved, 150.f, 50.f);  // over the right pad
    s.pointer(1, TouchPhase::Ended, 150.f, 60.f);

    EXPECT_EQ(s.log, (std::vector<std::string>{"L began 1 left left", "L moved 1 left stage",
                                               "L moved 1 left right", "L ended 1 left right"}));
    EXPECT_EQ(lastGlobal, (Point{150.f, 60.f}));
    EXPECT_EQ(s.stage.touches().activeTouchCount(), 0u);
}

TEST(Touch, BubblesFromTheTargetToEveryAncestorUnlessStopped) {
    Scene s;
    std::vector<std::string> order;
    s.left->addTouchListener([&](TouchEvent& e) { order.push_back("left@" + nameOf(e.currentTarget())); });
    s.group->addTouchListener([&](TouchEvent& e) {
        order.push_back("group@" + nameOf(e.currentTarget()) + " from " + nameOf(e.target()));
        const Point local = e.locationIn(*s.group);
        order.push_back(std::to_string(static_cast<int>(local.x)));
    });
    s.stage.addTouchListener([&](TouchEvent&) { order.emplace_back("stage"); });
    // Moves the left pad to 10..110, so the touch at x 60 still hits it and becomes 60 - 10 = 50
    // in the group's own coordinates.
    s.group->setX(10.f);

    s.pointer(3, TouchPhase::Began, 60.f, 10.f);
    EXPECT_EQ(order, (std::vector<std::string>{"left@left", "group@group from left", "50", "stage"}));

    order.clear();
    // This listener is added after the group's first one, which therefore still writes its two
    // entries; the stop only keeps the event from reaching the stage.
    s.group->addTouchListener([](TouchEvent& e) { e.stopPropagation(); });
    s.pointer(3, TouchPhase::Ended, 60.f, 10.f);
    EXPECT_EQ(order, (std::vector<std::string>{"left@left", "group@group from left", "50"}));
}

TEST(Touch, SeveralFingersKeepTheirOwnIdsAndTargets) {
    Scene s;
    s.record(*s.group, "G");
    std::vector<std::size_t> seen;
    s.group->addTouchListener([&](TouchEvent& e) { seen.push_back(e.allTouches().size()); });

    s.pointer(7, TouchPhase::Began, 10.f, 10.f);
    s.pointer(9, TouchPhase::Began, 130.f, 10.f);
    s.pointer(7, TouchPhase::Moved, 140.f, 10.f);
    s.pointer(9, TouchPhase::Ended, 130.f, 10.f);
    s.pointer(7, TouchPhase::Ended, 140.f, 10.f);

    EXPECT_EQ(s.log, (std::vector<std::string>{"G began 7 left left", "G began 9 right right",
                                               "G moved 7 left right", "G ended 9 right right",
                                               "G ended 7 left right"}));
    // A finger still counts while its own end is being reported: the list holds 2 when finger 9
    // lifts and 1 when finger 7 lifts last.
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 2, 2, 1}));
}

TEST(Touch, OddReportsFromTheBackend) {
    Scene s;
    s.record(*s.stage.screenLayer().childAt(0), "G");
    s.pointer(4, TouchPhase::Moved, 10.f, 10.f);  // never began
    s.pointer(4, TouchPhase::Ended, 10.f, 10.f);
    s.pointer(5, TouchPhase::Began, -5.f, -5.f);  // in a bar: nothing to take it
    s.pointer(5, TouchPhase::Ended, -5.f, -5.f);
    EXPECT_TRUE(s.log.empty());

    s.pointer(1, TouchPhase::Began, 10.f, 10.f);
    s.pointer(1, TouchPhase::Moved, 10.f, 10.f);   // did not move
    // A second Began for an id that is still down first ends the old touch where it was last seen,
    // over the left pad, and then starts a new one on the right pad.
    s.pointer(1, TouchPhase::Began, 130.f, 10.f);  // the first Ended was lost
    EXPECT_EQ(s.log, (std::vector<std::string>{"G began 1 left left", "G stationary 1 left left",
                                               "G ended 1 left left", "G began 1 right right"}));
    // Cancelling does not drop a running touch silently: its target still gets an Ended event, so
    // a pressed object can let go.
    s.stage.touches().cancelAll();
    EXPECT_EQ(s.log.back(), "G ended 1 right right");
    EXPECT_EQ(s.stage.touches().activeTouchCount(), 0u);
}

TEST(Touch, BlockingHoldsNewTouchesUntilUnblockedAndLetsRunningOnesEnd) {
    Scene s;
    s.record(*s.left, "L");
    s.pointer(1, TouchPhase::Began, 10.f, 10.f);
    s.stage.touches().setBlocked(true);
    // Finger 2 lands after the block, so its whole began, moved and ended run is held and later
    // replayed in order. Finger 1 began before the block, so its end gets through at once.
    s.pointer(2, TouchPhase::Began, 12.f, 10.f);
    s.pointer(2, TouchPhase::Moved, 14.f, 10.f);
    s.pointer(2, TouchPhase::Ended, 14.f, 10.f);
    s.pointer(1, TouchPhase::Ended, 10.f, 10.f);
    s.pointer(4, TouchPhase::Began, 10.f, 10.f);  // still down when the block ends
    EXPECT_EQ(s.log, (std::vector<std::string>{"L began 1 left left", "L ended 1 left left"}));
    s.stage.touches().setBlocked(false);
    EXPECT_EQ(s.log, (std::vector<std::string>{"L began 1 left left", "L ended 1 left left",
                                               "L began 2 left left", "L moved 2 left left",
                                               "L ended 2 left left", "L began 4 left left"}));
    // Only the Began of finger 4 was held, and the replay made it a running touch, so this end is
    // delivered directly.
    s.pointer(4, TouchPhase::Ended, 10.f, 10.f);
    EXPECT_EQ(s.log.back(), "L ended 4 left left");

    // What waited is forgotten when the app goes to the background, or on request.
    s.log.clear();
    s.stage.touches().setBlocked(true);
    s.pointer(5, TouchPhase::Began, 10.f, 10.f);
    // Finger 5 is forgotten through cancelAll and finger 6 through dropHeld, both before the block
    // is lifted, since unblocking would replay them.
    s.stage.touches().cancelAll();
    s.pointer(6, TouchPhase::Began, 10.f, 10.f);
    s.stage.touches().dropHeld();
    s.stage.touches().setBlocked(false);
    // With its Began dropped, finger 6 is unknown by now, and its end is ignored like that of a
    // finger that never began.
    s.pointer(6, TouchPhase::Ended, 10.f, 10.f);
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(s.stage.touches().activeTouchCount(), 0u);
}

TEST(Touch, ReleasingObjectsDuringATouchIsSafe) {
    Scene s;
    s.record(*s.stage.screenLayer().childAt(0), "G");
    // The target's own listener drops the whole group: the ancestors above it still hear, the group not.
    std::vector<std::string> stageHeard;
    s.stage.addTouchListener([&](TouchEvent& e) { stageHeard.push_back(nameOf(e.target())); });
    s.left->addTouchListener([&](TouchEvent&) {
        s.left.reset();
        // The group has to leave its parent before the scene's pointer is reset, as there is
        // nothing left to call through afterwards. The group also held the left pad, so the pad
        // goes with it.
        s.group->removeFromParent();
        s.group.reset();
    });
    s.pointer(1, TouchPhase::Began, 10.f, 10.f);
    EXPECT_TRUE(s.log.empty());
    // The stage hears the event after the target has been released, so target() is null and is
    // logged as "none".
    EXPECT_EQ(stageHeard, (std::vector<std::string>{"none"}));

    // The touch's target is gone: its further reports go nowhere.
    s.pointer(1, TouchPhase::Moved, 30.f, 10.f);
    s.pointer(1, TouchPhase::Ended, 30.f, 10.f);
    EXPECT_EQ(stageHeard.size(), 1u);
}

}  // namespace
}  // namespace veltrino::engine
