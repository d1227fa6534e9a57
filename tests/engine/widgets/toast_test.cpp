#include "WidgetFixture.h"
#include "engine/display/Quad.h"
#include "engine/input/TouchEvent.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/widgets/ToastManager.h"

namespace veltrino::engine {
namespace {

class ToastTest : public WidgetTest {
protected:
    ToastManager toasts{stage.overlayLayer(), frames.juggler(), fonts, stage.stageWidth(),
                        stage.stageHeight()};
};

TEST_F(ToastTest, FadesInNearTheBottomStaysAboutTwoSecondsAndGoes) {
    toasts.show("Signing in");
    ASSERT_NE(toasts.current(), nullptr);
    const Rect box = toasts.current()->bounds(nullptr);
    EXPECT_GT(box.y, stage.stageHeight() * 0.7f);
    EXPECT_NEAR(box.x + box.width / 2.f, stage.stageWidth() / 2.f, 0.5f);

    advance(ToastManager::kFadeInSeconds);
    EXPECT_FLOAT_EQ(toasts.current()->alpha(), 1.f);
    // Stops 0.1 s before the full display time is over; the next step adds that 0.1 s, the whole
    // fade-out and 0.05 s of slack.
    advance(ToastManager::kShowSeconds - 0.1);
    EXPECT_FLOAT_EQ(toasts.current()->alpha(), 1.f);
    advance(0.1 + ToastManager::kFadeOutSeconds + 0.05);
    EXPECT_EQ(toasts.current(), nullptr);
    EXPECT_EQ(stage.overlayLayer().bounds(nullptr).width, 0.f) << "nothing left on the overlay";
}

TEST_F(ToastTest, ANewToastReplacesTheOldAndGetsItsOwnFullTime) {
    toasts.show("first");
    advance(2.0);
    toasts.show("second");
    EXPECT_EQ(toasts.currentText(), "second");
    // The first one's fade-out time passes without taking the second away.
    advance(1.5);
    // 3.5 s after the first show but only 1.5 s after the second, which must be timed from its own
    // start.
    EXPECT_EQ(toasts.currentText(), "second");
    advance(1.5);
    EXPECT_EQ(toasts.current(), nullptr);
}

TEST_F(ToastTest, HidingFadesTheToastOutNowAndLeavesALaterOneAlone) {
    const ToastManager::Shown searching = toasts.show("Searching");
    advance(0.5);
    toasts.hide(searching);
    advance(ToastManager::kFadeOutSeconds / 2.0);
    ASSERT_NE(toasts.current(), nullptr);
    EXPECT_LT(toasts.current()->alpha(), 1.f) << "fading";
    advance(ToastManager::kFadeOutSeconds / 2.0 + 0.05);
    EXPECT_EQ(toasts.current(), nullptr);

    const ToastManager::Shown first = toasts.show("first");
    toasts.show("second");
    toasts.hide(first);
    advance(ToastManager::kFadeInSeconds + 1.0);
    EXPECT_EQ(toasts.currentText(), "second");
    EXPECT_FLOAT_EQ(toasts.current()->alpha(), 1.f);
}

TEST_F(ToastTest, NeverTakesTouchesAndOutlivesAScreenChange) {
    ScreenNavigator navigator(stage, frames.juggler());
    int taps = 0;
    for (const char* name : {"A", "B"}) {
        navigator.addScreen(name, [&] {
            auto screen = std::make_shared<Screen>();
            auto floor = std::make_shared<Quad>(720.f, 1184.f);
            floor->addTouchListener([&](TouchEvent& e) { taps += e.phase() == TouchPhase::Ended ? 1 : 0; });
            screen->addChild(floor);
            return screen;
        });
    }
    navigator.showScreen("A");
    toasts.show("Logging out");
    navigator.showScreen("B");
    advance(1.2);
    ASSERT_NE(toasts.current(), nullptr);
    const Point at = centreOf(*toasts.current());
    tap(at.x, at.y);
    // Both screens count into the same taps, so 1 means the tap went through the toast to one
    // floor only.
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace veltrino::engine
