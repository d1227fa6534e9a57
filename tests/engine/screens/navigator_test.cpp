/*
 * Checks how a ScreenNavigator swaps screens by running it on a manual clock and a headless
 * renderer, so that slides of one second pass without real waiting. RecordingScreen writes its
 * life events to a log shared with the fixture, and the tests read the order of set-up, build,
 * notice and release from that log. The fixture's factories count the instances made under a name
 * and hand them the hooks set for that name, which lets a test act from inside a screen's own
 * callbacks. Time moves through advance(), which ticks the loop and draws the stage frame by
 * frame; showing a screen without it leaves the screen set up but not drawn.
 */
#include "engine/core/StageViewport.h"
#include "engine/display/Quad.h"
#include "engine/input/TouchEvent.h"
#include "engine/render/HeadlessRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/screens/SlideTransition.h"
#include "engine/time/FrameLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

class RecordingScreen final : public Screen {
public:
    RecordingScreen(std::string label, std::vector<std::string>& log,
                    std::function<void(RecordingScreen&)> onInit,
                    std::function<void(RecordingScreen&)> onInPlace = {})
        : label_(std::move(label)), log_(log), onInit_(std::move(onInit)), onInPlace_(std::move(onInPlace)) {}
    // Logged from the destructor, so a "release" line marks the moment the last owner let go, not
    // the moment the navigator decided to.
    ~RecordingScreen() override { log_.push_back("release " + label_); }

    bool onBackKey() override {
        log_.push_back("back " + label_);
        return true;
    }
    void onSlideInEnded() override {
        // The hook may be empty, and calling an empty std::function throws std::bad_function_call.
        if (onInPlace_) onInPlace_(*this);
    }
    [[nodiscard]] const std::string& label() const { return label_; }

protected:
    void initialize() override {
        // Written before the hook runs, so a hook that shows another screen finds this one's line
        // already in the log.
        log_.push_back("init " + label_);
        if (onInit_) onInit_(*this);
    }
    void build() override { log_.push_back("build " + label_); }

private:
    std::string label_;
    std::vector<std::string>& log_;
    std::function<void(RecordingScreen&)> onInit_;
    std::function<void(RecordingScreen&)> onInPlace_;
};

class NavigatorTest : public testing::Test {
protected:
    // Declared first: the screens write to the log until the navigator is gone.
    std::vector<std::string> log;
    // Instances made per name. The count becomes part of the label, so "A2" proves that a second A
    // was created rather than the first one reused.
    std::map<std::string, int> made;
    // The factories copy these hooks when they make a screen, so a test must set one before
    // showing the screen; a later change does not reach an instance that already exists. A name
    // without a hook gets an empty function.
    std::map<std::string, std::function<void(RecordingScreen&)>> onInit;
    std::map<std::string, std::function<void(RecordingScreen&)>> onInPlace;
    ManualClock clock;
    FrameLoop loop{clock};
    HeadlessRenderDevice device;
    Renderer renderer{device};
    Stage stage;
    // Declared last and so destroyed first, while the stage and the loop it was built with still
    // exist.
    ScreenNavigator navigator{stage, loop.juggler()};

    void SetUp() override {
        navigator.setTransition(std::make_unique<SlideTransition>(1.0));
        for (const char* name : {"A", "B", "C", "D"}) {
            // The closure keeps its own string, as it runs long after the loop over the names. The
            // count goes up before it is used, so the first instance is number 1.
            navigator.addScreen(name, [this, name = std::string(name)] {
                return std::make_shared<RecordingScreen>(name + std::to_string(++made[name]), log,
                                                         onInit[name], onInPlace[name]);
            });
        }
    }
    // Frames of 1/60 s, each drawn, as the app's loop does.
    void advance(double seconds) {
        double left = seconds;
        // Repeated subtraction leaves a rounding remainder; the small bound keeps it from adding a
        // frame of almost no length. A call with 1.05 runs 63 frames.
        while (left > 1e-9) {
            const double step = std::min(left, 1.0 / 60.0);
            clock.advance(step);
            loop.tick();
            renderer.render(stage, stage.color());
            left -= step;
        }
    }
    void show(const char* name) {
        navigator.showScreen(name);
        // The slide lasts 1 s; the 0.05 s on top are three more frames, enough for its end and the
        // release of the old screen to be over.
        advance(1.05);
    }
    [[nodiscard]] std::string active() const {
        // The cast gives null both when there is no active screen and when it is of another type,
        // and both read as "none".
        auto* screen = dynamic_cast<RecordingScreen*>(navigator.activeScreen());
        return screen == nullptr ? "none" : screen->label();
    }
};

TEST_F(NavigatorTest, NewNamesComeFromTheRightAndOldOnesFromTheLeftDroppingWhatFollowed) {
    navigator.showScreen("A");
    EXPECT_FALSE(navigator.isTransitioning());  // the first screen just appears
    advance(0.1);
    Screen* a = navigator.activeScreen();
    EXPECT_FLOAT_EQ(a->x(), 0.f);

    navigator.showScreen("B");
    advance(0.5);
    Screen* b = navigator.activeScreen();
    // Halfway through the slide B is still between the right edge, at 720, and its place at 0,
    // while A has moved out to the left.
    EXPECT_GT(b->x(), 0.f);
    EXPECT_LT(b->x(), 720.f);
    EXPECT_LT(a->x(), 0.f);
    // The slide ends in this stretch and A is released, so the raw pointer to it must not be used
    // from here on.
    advance(0.55);
    EXPECT_FLOAT_EQ(b->x(), 0.f);

    show("C");
    EXPECT_EQ(navigator.history(), (std::vector<std::string>{"A", "B", "C"}));

    // A is already in the history, which makes this a step back: B and C, which came after it, are
    // dropped.
    navigator.showScreen("A");
    advance(0.5);
    EXPECT_LT(navigator.activeScreen()->x(), 0.f);  // back: from the left
    advance(0.55);
    EXPECT_EQ(navigator.history(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(active(), "A2");  // always a new instance

    // B left the history with the step back, so it counts as a new name again and is appended.
    show("B");
    EXPECT_EQ(navigator.history(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(active(), "B2");
    EXPECT_EQ(stage.screenLayer().numChildren(), 1u);
}

TEST_F(NavigatorTest, PreviousScreenLivesThroughTheSlideAndIsReleasedRightAfter) {
    show("A");
    auto* a = navigator.activeScreen();
    // A weak reference watches the screen's life without prolonging it, as holding a shared one
    // would.
    const std::weak_ptr<const void> aAlive = a->lifetimeToken();
    int late = 0;
    // Work the old screen left behind: a timer reply, a delayed call and a tween of its own.
    loop.timers().start(1.5, a->bind([&] { ++late; }));
    // Due at 1.5 s, while A is gone by 1.15 s (0.1 before the slide, then 1.05), so these calls
    // would come after its release.
    a->juggler().delayedCall([&] { ++late; }, 1.5);
    float lastX = 0.f;
    // Ten seconds outlast the whole test, so the tween is still running when its screen is
    // released.
    a->juggler().tween(a, 10.0)->animate([&] { return 0.f; },
                                         [&](float v) {
                                             lastX = v;
                                             ++late;
                                         },
                                         1.f);
    advance(0.1);
    // Forgets the tween's steps so far, so that what is counted next happened during the slide.
    late = 0;

    navigator.showScreen("B");
    EXPECT_TRUE(stage.touches().blocked());
    advance(0.5);
    EXPECT_FALSE(aAlive.expired());
    EXPECT_GT(late, 0);  // its tween still moves while it slides out
    advance(0.45);
    EXPECT_FALSE(aAlive.expired());
    advance(0.1);
    EXPECT_TRUE(aAlive.expired());
    EXPECT_FALSE(stage.touches().blocked());
    EXPECT_EQ(log.back(), "release A1");

    late = 0;
    // Takes the clock from 1.15 to 3.15 s, past the 1.5 s at which the timer and the delayed call
    // were due.
    advance(2.0);
    EXPECT_EQ(late, 0);
    EXPECT_GT(lastX, 0.f);
}

TEST_F(NavigatorTest, SetUpOnceWhenAddedAndBuiltWhenFirstDrawn) {
    navigator.showScreen("A");
    EXPECT_EQ(log, (std::vector<std::string>{"init A1"}));
    // Set-up happens inside showScreen, but the build waits for a frame to be drawn.
    EXPECT_FALSE(navigator.activeScreen()->isBuilt());
    advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"init A1", "build A1"}));

    navigator.showScreen("B");
    advance(1.05);
    EXPECT_EQ(log, (std::vector<std::string>{"init A1", "build A1", "init B1", "build B1", "release A1"}));
}

TEST_F(NavigatorTest, TheNewScreenHearsOnceThatItIsInPlaceAfterItWasBuilt) {
    for (const char* name : {"A", "B"})
        onInPlace[name] = [this](RecordingScreen& screen) { log.push_back("in place " + screen.label()); };
    navigator.showScreen("A");
    EXPECT_EQ(log, (std::vector<std::string>{"init A1"})) << "the first screen hears it on its first frame";
    advance(1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"init A1", "build A1", "in place A1"}));

    navigator.showScreen("B");
    advance(0.95);
    EXPECT_EQ(log.back(), "build B1") << "built while it slides, told only when the slide has ended";
    advance(0.1);
    // The old screen's release comes before the notice, so a screen that hears it is in place no
    // longer shares the stage with its predecessor.
    EXPECT_EQ(log, (std::vector<std::string>{"init A1", "build A1", "in place A1", "init B1", "build B1",
                                             "release A1", "in place B1"}));
    // Two more seconds of frames must add nothing to the log, which shows the notice does not
    // repeat.
    advance(2.0);
    EXPECT_EQ(log.back(), "in place B1");
}

TEST_F(NavigatorTest, AScreenCarriesItsNameOnlyWhileInPlaceAsTouchesReachIt) {
    navigator.showScreen("A");
    Screen* a = navigator.activeScreen();
    EXPECT_EQ(a->name(), "");
    advance(1.0 / 60.0);
    EXPECT_EQ(a->name(), "A");
    EXPECT_EQ(stage.findShown("A"), a);

    navigator.showScreen("B");
    Screen* b = navigator.activeScreen();
    advance(0.5);
    EXPECT_TRUE(stage.touches().blocked());
    EXPECT_EQ(stage.findShown("A"), nullptr) << "the screen leaving gave up its name";
    EXPECT_EQ(stage.findShown("B"), nullptr) << "the screen sliding in has none yet";
    advance(0.55);
    EXPECT_FALSE(stage.touches().blocked());
    EXPECT_EQ(stage.findShown("B"), b);
}

TEST_F(NavigatorTest, AScreenMayMoveOnAsSoonAsItIsInPlace) {
    // As the stage announcement hands over to the board once it has slid in.
    onInPlace["B"] = [](RecordingScreen& screen) { screen.owner().showScreen("C"); };
    show("A");
    // When this returns, B has arrived and asked for C from its notice, so C is already active and
    // has just begun to slide.
    show("B");
    EXPECT_EQ(active(), "C1");
    advance(1.05);
    EXPECT_EQ(log.back(), "release B1");

    // Without a slide the screen is released at once, from inside its own notice.
    navigator.setTransition(nullptr);
    // With no transition D is in place on its first frame and asks for A there. A2 is set up
    // before D is released, which is why the release is the last line.
    onInPlace["D"] = [](RecordingScreen& screen) { screen.owner().showScreen("A"); };
    navigator.showScreen("D");
    advance(1.0 / 60.0);
    EXPECT_EQ(active(), "A2");
    EXPECT_EQ(log.back(), "release D1");
}

TEST_F(NavigatorTest, ATapDuringASlideReachesTheScreenInPlaceAfterIt) {
    // Each screen is one big button that logs its taps.
    for (const char* name : {"A", "B", "C"}) {
        onInit[name] = [this](RecordingScreen& screen) {
            auto floor = std::make_shared<Quad>(kStageWidth, kStageHeight);
            // The quad covers the whole stage, so a touch at any point on it lands here, and the
            // label tells which screen received it.
            floor->addTouchListener([this, &screen](TouchEvent& e) {
                if (e.phase() == TouchPhase::Ended) log.push_back("tap " + screen.label());
            });
            screen.addChild(floor);
        };
    }
    // The log also holds set-up, build and release lines; the tap checks need just the taps, in
    // their order.
    const auto taps = [this] {
        std::vector<std::string> only;
        std::copy_if(log.begin(), log.end(), std::back_inserter(only),
                     [](const std::string& line) { return line.starts_with("tap "); });
        return only;
    };
    const auto tap = [this](int finger) {
        stage.touches().onPointer(finger, TouchPhase::Began, 600.f, 600.f);
        stage.touches().onPointer(finger, TouchPhase::Ended, 600.f, 600.f);
    };
    show("A");
    stage.touches().onPointer(1, TouchPhase::Began, 100.f, 100.f);  // down before the slide
    navigator.showScreen("B");
    advance(0.5);
    tap(2);
    // Finger 1 went down on A1 before the slide, so its end is delivered at once, while finger 2's
    // tap is held back until the slide is over.
    stage.touches().onPointer(1, TouchPhase::Ended, 100.f, 100.f);
    EXPECT_EQ(taps(), (std::vector<std::string>{"tap A1"})) << "a touch already down stays with its screen";
    advance(0.55);
    EXPECT_EQ(taps(), (std::vector<std::string>{"tap A1", "tap B1"}));

    // A screen that moves on as soon as it is in place passes the tap on to the next.
    onInPlace["A"] = [](RecordingScreen& screen) { screen.owner().showScreen("C"); };
    navigator.showScreen("A");
    advance(0.5);
    tap(3);
    // The tap came at 0.5 s. A arrives at about 1 s and moves on to C, whose slide ends at about 2
    // s, so at 1.55 s the tap is still held.
    advance(1.05);
    EXPECT_EQ(taps().size(), 2u) << "still sliding on to C";
    advance(1.05);
    EXPECT_EQ(taps(), (std::vector<std::string>{"tap A1", "tap B1", "tap C1"}));
    EXPECT_EQ(stage.touches().activeTouchCount(), 0u);
}

TEST_F(NavigatorTest, ShowsDuringATransitionOrASetUpWaitTheirTurn) {
    // A screen that moves on as soon as it is set up, as the sign-in screen does once the player is known.
    onInit["A"] = [](RecordingScreen& screen) { screen.owner().showScreen("B"); };
    navigator.showScreen("A");
    // A asked for B during its own set-up. The request waits until A has been added and then runs,
    // all within the one showScreen call.
    EXPECT_EQ(active(), "B1");
    navigator.showScreen("C");
    // B is still sliding, so C and D queue up. They are shown in the order asked, with a slide for
    // each, rather than the last one winning.
    navigator.showScreen("D");
    EXPECT_EQ(active(), "B1");
    advance(1.05);
    EXPECT_EQ(active(), "C1");
    advance(1.05);
    EXPECT_EQ(active(), "D1");
    advance(1.05);
    EXPECT_EQ(navigator.history(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(stage.screenLayer().numChildren(), 1u);
    EXPECT_FALSE(stage.touches().blocked());
}

TEST_F(NavigatorTest, ShowingTheCurrentScreenOrAnUnknownOneChangesNothing) {
    show("A");
    navigator.showScreen("A");
    EXPECT_FALSE(navigator.isTransitioning());
    EXPECT_EQ(made["A"], 1);
    EXPECT_THROW(navigator.showScreen("Nowhere"), std::invalid_argument);
    EXPECT_EQ(active(), "A1");
    // A missing factory is refused on registration, not later when the screen is to be shown.
    EXPECT_THROW(navigator.addScreen("E", nullptr), std::invalid_argument);
}

TEST_F(NavigatorTest, BackKeyGoesToDialogsThenTheCurrentScreen) {
    EXPECT_FALSE(stage.backKey().onKey(kBackKeyCode));  // no screen yet: the platform's own handling
    show("A");
    show("B");
    EXPECT_TRUE(stage.backKey().onKey(kBackKeyCode));
    EXPECT_EQ(log.back(), "back B1");

    bool dialogOpen = true;
    // The dialog tier is asked before the screen, and its true answer ends the search.
    ScopedConnection dialog = stage.backKey().listen(BackKeyTier::Dialog, [&] { return dialogOpen; });
    // Emptied so that a "back B1" line, had the key gone on to the screen, would show up.
    log.clear();
    EXPECT_TRUE(stage.backKey().onKey(kBackKeyCode));
    EXPECT_TRUE(log.empty());
}

TEST_F(NavigatorTest, ReleasingTheNavigatorMidSlideReleasesItsScreens) {
    // A navigator of its own, so the test can destroy it in mid-slide while the fixture's stage
    // and juggler live on.
    auto own = std::make_unique<ScreenNavigator>(stage, loop.juggler());
    own->addScreen("X", [this] { return std::make_shared<RecordingScreen>("X", log, nullptr); });
    own->addScreen("Y", [this] { return std::make_shared<RecordingScreen>("Y", log, nullptr); });
    own->setTransition(std::make_unique<SlideTransition>(1.0));
    own->showScreen("X");
    own->showScreen("Y");
    advance(0.5);
    own.reset();
    EXPECT_FALSE(stage.touches().blocked());
    EXPECT_EQ(stage.screenLayer().numChildren(), 0u);
    advance(1.0);  // the slide's tween must not reach the gone screens
    EXPECT_EQ(std::count(log.begin(), log.end(), "release X"), 1);
}

}  // namespace
}  // namespace veltrino::engine
