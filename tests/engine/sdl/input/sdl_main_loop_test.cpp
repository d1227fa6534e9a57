/*
 * Runs the real main loop against an offscreen surface, with a clock that moves only when a test
 * advances it. Tests queue SDL events, call step() for one iteration, then look at the touches,
 * callbacks, window state or pixels that resulted. Pushing an event does nothing until the next
 * step, so each expectation follows a step. Timers and the juggler hang off the same frame loop,
 * which lets the tests tell real clock time from the frame time that stops while the game is
 * inactive.
 */
#include "engine/display/Quad.h"
#include "engine/input/TouchEvent.h"
#include "engine/screens/Stage.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlMainLoop.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/time/FrameLoop.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace veltrino::sdl {
namespace {

using engine::TouchPhase;

// The real loop on an offscreen 800x900 surface: bars left and right of the fitted stage.
class MainLoop : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The quad is as large as the whole 720x1184 stage, so any touch inside the stage hits it.
        // Its colour is also what the screenshot test looks for inside the box.
        auto board = std::make_shared<engine::Quad>(720.f, 1184.f, 0x3366CC);
        // The event is read inside the callback and copied into a plain record, so the tests hold
        // no reference to it after the dispatch.
        connection = board->addTouchListener([this](engine::TouchEvent& e) {
            touches.push_back({e.id(), e.phase(), e.global()});
        });
        stage.screenLayer().addChild(board);
        loop.setStage(&stage);
        loop.window().setBackgroundColor(0xEFEFEF);
    }
    // Queues only. Unlike a translator called directly, nothing is delivered before loop.step()
    // polls the queue.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }

    struct Seen {
        int id;
        TouchPhase phase;
        engine::Point global;
    };

    SdlContext sdl{false};
    // The loop is built from the screen and the frames, and the frames from the clock, so these
    // members must keep their order.
    std::unique_ptr<SdlScreen> screen = SdlScreen::offscreen(800, 900);
    engine::ManualClock clock;
    engine::FrameLoop frames{clock};
    SdlMainLoop loop{*screen, frames};
    engine::Stage stage;
    engine::Connection connection;
    std::vector<Seen> touches;
};

// One step takes both queued events, in the order they were pushed. The mouse arrives as id 0 and
// the first finger as id 1.
TEST_F(MainLoop, PushedTouchesReachTheStageAtStageCoordinates) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // Points and pixels are the same on this surface, so (400, 450) is the centre and maps to
    // stage (360, 592).
    down.button.x = 400, down.button.y = 450;
    push(down);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77, finger.tfinger.x = 0.5f, finger.tfinger.y = 0.0f;
    push(finger);
    loop.step();

    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].id, 0);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_NEAR(touches[0].global.x, 360.f, 0.01f);
    EXPECT_NEAR(touches[0].global.y, 592.f, 0.01f);
    EXPECT_EQ(touches[1].id, 1);
    EXPECT_NEAR(touches[1].global.y, 0.f, 0.01f);
}

// Two delays of 0.1 are set, one on the juggler, which follows frame time, and one on the timers,
// which follow the clock. Leaving the game must stop the first but not the second.
TEST_F(MainLoop, InactiveHoldsTheFrameClockButNotTheTimersAndEndsTouches) {
    int delayedCalls = 0;
    int timers = 0;
    frames.juggler().delayedCall([&] { ++delayedCalls; }, 0.1);
    frames.timers().start(0.1, [&] { ++timers; });
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 400, down.button.y = 450;
    push(down);
    loop.step();

    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The clock moves 0.2 while the focus is gone. That is past both delays, yet only the timer
    // may fire in the next step.
    clock.advance(0.2);
    loop.step();
    EXPECT_FALSE(loop.active());
    EXPECT_EQ(delayedCalls, 0);
    EXPECT_EQ(timers, 1) << "one-shot timers run on the clock, not the frame clock";
    // The mouse button was never released. Going inactive ends the touch itself, so nothing on the
    // stage stays pressed.
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[1].phase, TouchPhase::Ended);

    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The clock has not moved since the last step, so this one must not hand the missed 0.2 to the
    // juggler in a lump.
    loop.step();
    EXPECT_EQ(delayedCalls, 0) << "the time spent inactive does not count";
    // Now the juggler gets its 0.1 of active time and the call fires, though the clock stands at
    // 0.3 in total.
    clock.advance(0.1);
    loop.step();
    EXPECT_EQ(delayedCalls, 1);
}

TEST_F(MainLoop, ActivationIsAnnouncedWithTheFrameClockRunningAndDeactivationBeforeItStops) {
    std::vector<std::string> heard;
    // Each callback notes whether the juggler runs at the moment of the announcement, which fixes
    // the order of the two steps and not just their outcome. The strings are declared before the
    // connections, so they outlive them.
    const engine::ScopedConnection on = loop.appActivation().activated().connect(
        [&] { heard.emplace_back(frames.juggler().isRunning() ? "activated, running" : "activated, held"); });
    const engine::ScopedConnection off = loop.appActivation().deactivated().connect([&] {
        heard.emplace_back(frames.juggler().isRunning() ? "deactivated, running" : "deactivated, held");
    });
    // Losing the focus and being minimised both mean inactive, but only the change is announced,
    // so a single deactivation is heard. One regained focus is then enough to become active again.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    loop.step();
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    loop.step();
    EXPECT_THAT(heard, ::testing::ElementsAre("deactivated, running", "activated, running"));
}

TEST_F(MainLoop, TheWindowKeepsTheDeviceAwakeOnlyWhenAsked) {
    // The screen saver is a matter of the video subsystem, which the game has up before its window.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL counts the users of a subsystem, so this call must be matched by the SDL_QuitSubSystem
    // below.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // The inner scope ends the window while video is still up. SDL's own screen saver state is
        // checked as well as the window's flag, because the flag alone would not show that the
        // request reached SDL.
        SdlNativeWindow window(*screen, loop.events());
        EXPECT_FALSE(window.keepsAwake());
        EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
        window.setKeepAwake(true);
        EXPECT_TRUE(window.keepsAwake());
        EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
        window.setKeepAwake(false);
        EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Hints hold for the whole process; left in place, this one would choose the video driver of
    // later tests too.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

TEST_F(MainLoop, PollersRunEveryIterationBeforeTheTimers) {
    std::vector<std::string> order;
    loop.addPoller([&] { order.emplace_back("poll"); });
    // A delay of zero is due in the first step although the clock stands still. It fires once, so
    // the second step shows the poller alone.
    frames.timers().start(0.0, [&] { order.emplace_back("timer"); });
    loop.step();
    loop.step();
    EXPECT_THAT(order, ::testing::ElementsAre("poll", "timer", "poll"));
}

// Both halves send the same key. While a listener returns true the loop goes on; once the scope
// has dropped the connection nobody swallows it and the loop stops.
TEST_F(MainLoop, AnUnswallowedBackKeyLeavesTheGame) {
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    int heard = 0;
    {
        const engine::ScopedConnection swallow(stage.backKey().listen(engine::BackKeyTier::Screen, [&] {
            ++heard;
            return true;
        }));
        push(escape);
        loop.step();
        EXPECT_TRUE(loop.running());
    }
    push(escape);
    loop.step();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(loop.running());
}

TEST_F(MainLoop, ScreenshotsShowTheBarsTheStageAndTheSplashAbove) {
    const engine::StageViewport fit = engine::fitStage(800, 900);
    // The box begins near pixel 110, so barX is 55, the middle of the left bar, and inside is 130,
    // some 20 pixels into the box.
    const auto barX = static_cast<int>(fit.boxX / 2);
    const auto inside = static_cast<int>(fit.boxX + 20);

    PixelImage image = loop.screenshot();
    ASSERT_EQ(image.width, 800);
    // Pixels are stored as red, green, blue and alpha. Index 0 reads red of the background
    // 0xEFEFEF, index 2 reads blue of the quad 0x3366CC.
    EXPECT_EQ(image.at(barX, 450)[0], 0xEF);
    EXPECT_EQ(image.at(inside, 450)[2], 0xCC);

    const std::array<std::uint8_t, 4> red{255, 0, 0, 255};
    // One red texel stretched over the box is enough, since only the covered area matters. The
    // quad's red is 0x33, so 255 can only come from the splash above it.
    engine::TextureRegion splash{screen->device().createTexture(1, 1, red.data()), 0, 0, 1, 1};
    loop.window().showSplash(splash, {fit.boxX, fit.boxY, fit.boxWidth, fit.boxHeight});
    image = loop.screenshot();
    EXPECT_EQ(image.at(inside, 450)[0], 255);
    EXPECT_EQ(image.at(barX, 450)[0], 0xEF) << "the splash covers exactly the fitted box";

    // An effect changes the window's colour and the stage's: the bars show one, the box the other.
    loop.window().removeSplash();
    // The quad covers the whole stage and would hide the stage colour, so it has to go before that
    // colour can be seen.
    stage.screenLayer().removeChildren();
    loop.window().setBackgroundColor(0x000000);
    stage.setColor(0xFFFFFF);
    image = loop.screenshot();
    EXPECT_EQ(image.at(inside, 450)[0], 0xFF);
    EXPECT_EQ(image.at(barX, 450)[0], 0x00);
}

}  // namespace
}  // namespace veltrino::sdl
