/*
 * Pushes hand-made SDL events through SDL's real event queue and checks what the translator
 * reports to its listener. A fixture helper builds an event, pushes it, then polls until the queue
 * is empty and hands each polled event to the translator. The recorder serves both as the general
 * listener and as the text listener, so a test reads one object to see the pointers, wheel turns,
 * keys, text and activation changes that came out. The window has two pixels per point, so a
 * missed conversion from points to pixels or from pixels to stage units shows up as a wrong
 * coordinate.
 */
#include "engine/core/StageViewport.h"
#include "engine/platform/TextInputListener.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlEventTranslator.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrino::sdl {
namespace {

using engine::Point;
using engine::TouchPhase;

// One reported pointer event, with the position already in stage units rather than window points
// or pixels.
struct Pointer {
    int id;
    TouchPhase phase;
    Point stage;
};

// Keeps what it is told in arrival order, so tests can check both the number and the sequence of
// calls. Events that carry data go into lists, bare signals are only counted.
class RecordingListener final : public SdlEventListener, public engine::TextInputListener {
public:
    void pointer(int id, TouchPhase phase, Point stage) override { pointers.push_back({id, phase, stage}); }
    void wheel(Point stage, float notches) override { wheels.emplace_back(stage, notches); }
    void backKey() override { ++backKeys; }
    void activation(bool active) override { activations.push_back(active); }
    void quit() override { ++quits; }
    // Committed text accumulates, while the composing text in the method below replaces the last
    // one, because an input method resends its whole unfinished string.
    void textInput(std::string_view utf8) override { text += utf8; }
    void textEditing(std::string_view utf8, int, int) override { composing = utf8; }
    void editKey(engine::EditKey key) override { keys.push_back(key); }
    void clipboardChanged() override { ++clipboardChanges; }

    std::vector<Pointer> pointers;
    std::vector<std::pair<Point, float>> wheels;
    std::vector<bool> activations;
    std::vector<engine::EditKey> keys;
    std::string text, composing;
    int backKeys = 0, quits = 0, clipboardChanges = 0;
};

// A high-density window: 400x450 points, 800x900 pixels. The design box 760x1180 fits by height
// (s = 900/1180), so there are bars left and right of a box about 580 pixels wide.
constexpr int kWindowW = 400, kWindowH = 450, kOutputW = 800, kOutputH = 900;

class Translator : public ::testing::Test {
protected:
    void SetUp() override {
        // The SDL queue belongs to the process, so events left by an earlier test or by starting
        // SDL would otherwise be translated here. The members are built before SetUp runs, so SDL
        // is already up.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        translator.setTextInputListener(&listener);
    }

    // Through SDL's own queue, as the main loop meets them.
    void push(SDL_Event event) {
        // SDL_PushEvent answers 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on failure. The assertion leaves only this helper; the test itself runs
        // on with the failure recorded.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        SDL_Event polled;
        while (SDL_PollEvent(&polled) != 0) translator.translate(polled);
    }
    // Takes window points, not pixels. The button argument matters only for button events, since a
    // motion event has another layout in the SDL_Event union.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button;
        }
        push(e);
    }
    // Finger positions are fractions of the window from 0 to 1, as SDL reports them, unlike the
    // integer points of the mouse.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
        push(e);
    }
    // Sends the key press only, with no release after it. A repeat other than 0 marks an event
    // made by holding the key down.
    void key(SDL_Keycode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code, e.key.keysym.mod = mod, e.key.repeat = repeat;
        push(e);
    }
    // Expected stage position of a point given in output pixels, by the same fit the translator is
    // handed. A test at window point (300, 0) must therefore ask for (600, 0).
    static Point stageOf(float outputX, float outputY) {
        return engine::fitStage(kOutputW, kOutputH).toStage({outputX, outputY});
    }

    // Declaration order counts: SDL comes up first and goes down last, and the listener exists
    // before the translator that is given it.
    SdlContext sdl{false};
    RecordingListener listener;
    SdlEventTranslator translator{
        listener,
        [] {
            // Fixed sizes stand in for a real window, so the ratio of 2 between pixels and points
            // holds on any machine.
            return SdlEventTranslator::Sizes{kWindowW, kWindowH, kOutputW, kOutputH};
        },
        [](Point pixels) { return engine::fitStage(kOutputW, kOutputH).toStage(pixels); }};
};

// A hundredth of a stage unit absorbs the float rounding of the scaling.
void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

// Six events go in and three come out. Hovering, the right button pressed during the drag and the
// movement after release report nothing.
TEST_F(Translator, TheMouseIsFingerZeroWhileTheLeftButtonIsDown) {
    mouse(SDL_MOUSEMOTION, 10, 10);  // hovering is no touch
    mouse(SDL_MOUSEBUTTONDOWN, 200, 225);
    mouse(SDL_MOUSEMOTION, 300, 0);
    mouse(SDL_MOUSEBUTTONDOWN, 300, 0, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONUP, 300, 450);
    mouse(SDL_MOUSEMOTION, 10, 10);

    ASSERT_EQ(listener.pointers.size(), 3u);
    EXPECT_EQ(listener.pointers[0].phase, TouchPhase::Began);
    EXPECT_EQ(listener.pointers[1].phase, TouchPhase::Moved);
    EXPECT_EQ(listener.pointers[2].phase, TouchPhase::Ended);
    for (const auto& p : listener.pointers) EXPECT_EQ(p.id, 0);
    // The window's centre is the stage's centre; point coordinates are doubled into pixels first.
    expectNear(listener.pointers[0].stage, {360.f, 592.f});
    // Window point 300 is pixel 600. The box starts near 110.2 and is about 579.7 wide, so x is
    // (600 - 110.2) / 579.7 * 720, about 608 stage units.
    expectNear(listener.pointers[1].stage, stageOf(600.f, 0.f));
    expectNear(listener.pointers[2].stage, {stageOf(600.f, 0.f).x, 1184.f});
}

TEST_F(Translator, WheelTurnsArriveAtTheStagePointUnderTheMouseInTheWheelsOwnSense) {
    auto wheel = [&](float y, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // Both the precise and the whole-number turn are filled in, as SDL does for a real wheel,
        // so the result does not hang on which one is read.
        e.wheel.preciseY = y, e.wheel.y = static_cast<Sint32>(y), e.wheel.direction = direction;
        // The event carries its own mouse position. Point (200, 225) is pixel (400, 450), the
        // middle of the window, hence stage (360, 592).
        e.wheel.mouseX = 200, e.wheel.mouseY = 225;
        push(e);
    };
    wheel(1.f, SDL_MOUSEWHEEL_NORMAL);
    wheel(1.f, SDL_MOUSEWHEEL_FLIPPED);  // "natural" scrolling reports the other sign
    wheel(0.f, SDL_MOUSEWHEEL_NORMAL);   // a sideways turn scrolls nothing here
    // Only two of the three turns arrive. The second went in as 1 with the flipped direction and
    // must come out as -1.
    ASSERT_EQ(listener.wheels.size(), 2u);
    expectNear(listener.wheels[0].first, {360.f, 592.f});
    EXPECT_FLOAT_EQ(listener.wheels[0].second, 1.f);
    EXPECT_FLOAT_EQ(listener.wheels[1].second, -1.f);
}

// SDL's finger ids can be any number, so the translator hands out small ones starting at 1,
// because 0 belongs to the mouse. Fingers 1001 and 2002 become 1 and 2, and a lifted finger gives
// its number back.
TEST_F(Translator, FingersKeepTheirOwnIdsAndMapThroughTheLetterbox) {
    const engine::StageViewport fit = engine::fitStage(kOutputW, kOutputH);
    // About 110.2 / 800 = 0.138 here. A finger at this fraction must land on stage x 0.
    const float leftEdge = fit.boxX / kOutputW;  // normalised x of the box's left edge

    finger(SDL_FINGERDOWN, 1001, leftEdge, 0.5f);
    finger(SDL_FINGERDOWN, 2002, 0.5f, 0.25f);
    finger(SDL_FINGERMOTION, 1001, 0.5f, 1.0f);
    finger(SDL_FINGERUP, 2002, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 3003, 0.0f, 0.0f);    // takes the id that was freed
    finger(SDL_FINGERMOTION, 4004, 0.5f, 0.5f);  // never went down

    // Six events but five reports: the motion of finger 4004 has no matching press and is dropped.
    ASSERT_EQ(listener.pointers.size(), 5u);
    EXPECT_EQ(listener.pointers[0].id, 1);
    expectNear(listener.pointers[0].stage, {0.f, 592.f});
    EXPECT_EQ(listener.pointers[1].id, 2);
    expectNear(listener.pointers[1].stage, {360.f, 296.f});
    EXPECT_EQ(listener.pointers[2].id, 1);
    EXPECT_EQ(listener.pointers[2].phase, TouchPhase::Moved);
    expectNear(listener.pointers[2].stage, {360.f, 1184.f});
    EXPECT_EQ(listener.pointers[3].id, 2);
    EXPECT_EQ(listener.pointers[3].phase, TouchPhase::Ended);
    EXPECT_EQ(listener.pointers[4].id, 2);
    // Pixel 0 is about 110 pixels left of the box, which gives roughly -137 stage units. The
    // position is reported as it is, not clamped to the edge.
    EXPECT_LT(listener.pointers[4].stage.x, 0.f) << "a touch in the bar lies outside the stage";
}

// Of the four presses two count: the repeated Escape must not go back a second time, and a letter
// is no back key.
TEST_F(Translator, EscapeAndThePhoneBackKeyAreTheBackKey) {
    key(SDLK_ESCAPE);
    key(SDLK_AC_BACK);
    key(SDLK_ESCAPE, KMOD_NONE, 1);  // auto-repeat of a held key
    key(SDLK_a);
    EXPECT_EQ(listener.backKeys, 2);
}

TEST_F(Translator, TextEditingKeysAndClipboardGoToTheFocusedField) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text events hold a fixed array, so the copy is bounded by its size and always ends in
    // a zero byte. The string is an h and a two-byte UTF-8 character, which must come through
    // unbroken.
    SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof(text.text.text));
    push(text);
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    SDL_strlcpy(editing.edit.text, "ka", sizeof(editing.edit.text));
    push(editing);
    key(SDLK_BACKSPACE);
    // The modifier makes the difference: v with Ctrl is a paste, and the same key without it in
    // the next line adds nothing to the recorded keys.
    key(SDLK_v, KMOD_LCTRL);
    key(SDLK_v);  // a plain v arrives as text input, not as a key
    SDL_Event clipboard{};
    clipboard.type = SDL_CLIPBOARDUPDATE;
    push(clipboard);

    EXPECT_EQ(listener.text, "h\xC3\xA9");
    EXPECT_EQ(listener.composing, "ka");
    EXPECT_THAT(listener.keys, ::testing::ElementsAre(engine::EditKey::Backspace, engine::EditKey::Paste));
    EXPECT_EQ(listener.clipboardChanges, 1);

    // With no text listener set, editing keys are dropped and the translator must cope with the
    // null pointer. The count stays at the two keys recorded before.
    translator.setTextInputListener(nullptr);
    key(SDLK_BACKSPACE);
    EXPECT_EQ(listener.keys.size(), 2u);
}

// Three pairs of leaving and returning, by focus, by minimising and by the app going to the
// background. Each event is reported by itself here; the translator does not merge or filter them.
TEST_F(Translator, FocusMinimisingAndTheBackgroundChangeActivation) {
    const auto window = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    };
    const auto app = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        push(e);
    };
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_RESTORED);
    app(SDL_APP_WILLENTERBACKGROUND);
    app(SDL_APP_DIDENTERFOREGROUND);
    app(SDL_QUIT);
    EXPECT_THAT(listener.activations, ::testing::ElementsAre(false, true, false, true, false, true));
    EXPECT_EQ(listener.quits, 1);
}

}  // namespace
}  // namespace veltrino::sdl
