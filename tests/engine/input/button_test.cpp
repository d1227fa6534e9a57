/*
 * Drives a Button with pointer reports sent to a stage and checks when it counts as pressed and
 * when it triggers. Each test builds its own scene, whose two counters tell the button's own
 * signal from the stage-wide one. Textures come from a headless render device.
 */
#include "engine/display/Button.h"
#include "engine/input/TouchEvent.h"
#include "engine/render/HeadlessRenderDevice.h"
#include "engine/screens/Stage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

struct ButtonScene {
    HeadlessRenderDevice device;
    Stage stage;
    TextureRegion up, down, off;
    std::shared_ptr<Button> button;
    int triggered = 0;
    int anyTriggered = 0;
    // Declared last, so it is destroyed first and cuts the stage connection while the stage and
    // the counters it writes to still exist.
    ScopedConnection hook;

    ButtonScene() {
        // Four bytes for each of 100 by 40 pixels, 16000 in all.
        const std::vector<std::uint8_t> pixels(4 * 100 * 40, 255);
        auto texture = device.createTexture(100, 40, pixels.data());
        up = {texture, 0, 0, 100, 40};
        down = {texture, 0, 0, 100, 40};
        off = {texture, 0, 0, 100, 40};
        button = std::make_shared<Button>(up, down, off);
        button->setPosition(100.f, 100.f);  // covers 100..200 x 100..140
        button->triggered().connect([this] { ++triggered; });
        hook = stage.buttonTriggered().connect([this](Button&) { ++anyTriggered; });
        stage.screenLayer().addChild(button);
    }
    void pointer(int id, TouchPhase phase, float x, float y) { stage.touches().onPointer(id, phase, x, y); }
};

TEST(Button, TriggersOnceWhenReleasedOverIt) {
    ButtonScene s;
    s.pointer(1, TouchPhase::Began, 150.f, 120.f);
    EXPECT_TRUE(s.button->isDown());
    // The press shrinks the contents, not the button itself.
    EXPECT_LT(s.button->contents().scale(), 1.f);
    EXPECT_EQ(s.triggered, 0);
    // The finger may lift elsewhere than it landed: 190, 130 is still within 100..200 by 100..140.
    s.pointer(1, TouchPhase::Ended, 190.f, 130.f);
    EXPECT_FALSE(s.button->isDown());
    EXPECT_FLOAT_EQ(s.button->contents().scale(), 1.f);
    EXPECT_EQ(s.triggered, 1);
    EXPECT_EQ(s.anyTriggered, 1);
}

TEST(Button, SlidingOffAndBackFollowsTheFinger) {
    ButtonScene s;
    s.pointer(1, TouchPhase::Began, 150.f, 120.f);
    // y 300 is below the button's lower edge at 140, so the press is let go and lifting there
    // triggers nothing.
    s.pointer(1, TouchPhase::Moved, 150.f, 300.f);
    EXPECT_FALSE(s.button->isDown());
    s.pointer(1, TouchPhase::Ended, 150.f, 300.f);
    EXPECT_EQ(s.triggered, 0);

    s.pointer(2, TouchPhase::Began, 150.f, 120.f);
    s.pointer(2, TouchPhase::Moved, 150.f, 300.f);
    s.pointer(2, TouchPhase::Moved, 110.f, 105.f);
    EXPECT_TRUE(s.button->isDown());
    s.pointer(2, TouchPhase::Ended, 110.f, 105.f);
    EXPECT_EQ(s.triggered, 1);
}

TEST(Button, PressShrinkDoesNotShrinkTheHitArea) {
    ButtonScene s;
    s.pointer(1, TouchPhase::Began, 150.f, 120.f);
    s.pointer(1, TouchPhase::Ended, 101.f, 101.f);  // inside at rest, outside the shrunk face
    EXPECT_EQ(s.triggered, 1);
}

TEST(Button, DisabledTakesTouchesButDoesNothing) {
    ButtonScene s;
    int behind = 0;
    // Counts only touches whose target is the stage itself, which would mean that they passed
    // through the disabled button to what lies behind it.
    s.stage.addTouchListener([&](TouchEvent& e) { behind += e.target() == &s.stage ? 1 : 0; });
    s.button->setEnabled(false);
    s.pointer(1, TouchPhase::Began, 150.f, 120.f);
    EXPECT_FALSE(s.button->isDown());
    s.pointer(1, TouchPhase::Ended, 150.f, 120.f);
    EXPECT_EQ(s.triggered, 0);
    EXPECT_EQ(behind, 0);

    // Disabling mid-press cancels the press.
    s.button->setEnabled(true);
    s.pointer(2, TouchPhase::Began, 150.f, 120.f);
    s.button->setEnabled(false);
    // The button is enabled again before the finger lifts, so a missing trigger shows that
    // disabling ended the press for good, not just that a disabled button ignores a release.
    s.button->setEnabled(true);
    s.pointer(2, TouchPhase::Ended, 150.f, 120.f);
    EXPECT_EQ(s.triggered, 0);
}

TEST(Button, AListenerMayReleaseTheButton) {
    ButtonScene s;
    s.button->triggered().connect([&] {
        // The layer's reference goes first, then the scene's, so the button must get through its
        // own trigger without either owner. The scene's counting listener was connected earlier
        // and still counts 1.
        s.button->removeFromParent();
        s.button.reset();
    });
    s.pointer(1, TouchPhase::Began, 150.f, 120.f);
    s.pointer(1, TouchPhase::Ended, 150.f, 120.f);
    EXPECT_EQ(s.button, nullptr);
    EXPECT_EQ(s.triggered, 1);
    EXPECT_EQ(s.anyTriggered, 1);
}

TEST(Button, TheClickSignalIsItsOwnStagesBeforeItsOwnTrigger) {
    // Two complete scenes, each with its own stage, so a signal shared between stages would show
    // up in the counter of the one that was not tapped.
    ButtonScene tapped, other;
    std::vector<std::string> order;
    const ScopedConnection first = tapped.stage.buttonTriggered().connect([&](Button& b) {
        EXPECT_EQ(&b, tapped.button.get());
        order.emplace_back("stage");
    });
    tapped.button->triggered().connect([&] { order.emplace_back("button"); });
    tapped.pointer(1, TouchPhase::Began, 150.f, 120.f);
    tapped.pointer(1, TouchPhase::Ended, 150.f, 120.f);
    EXPECT_EQ(order, (std::vector<std::string>{"stage", "button"}));
    EXPECT_EQ(tapped.anyTriggered, 1);
    EXPECT_EQ(other.anyTriggered, 0) << "another stage hears nothing of it";
}

}  // namespace
}  // namespace veltrino::engine
