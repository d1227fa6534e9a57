/*
 * Sorts SDL events into calls on the listener and, while a text field has focus, on its text
 * listener. Every position is first brought to output pixels, from window units for the mouse and
 * from fractions for fingers, and then to stage units. The translator remembers whether the mouse
 * button is down and which touch id each finger holds, so that a pointer's Moved and Ended calls
 * follow a Began with the same id.
 */
#include "engine/sdl/SdlEventTranslator.h"

#include "engine/platform/TextInputListener.h"

#include <SDL.h>

#include <string_view>

namespace veltrino::sdl {

using engine::EditKey;
using engine::Point;
using engine::TouchPhase;

namespace {

// Finger ids start at 1, so the mouse never shares an id with a finger.
constexpr int kMouseTouchId = 0;

}  // namespace

// The listener is held by reference and must outlive the translator.
SdlEventTranslator::SdlEventTranslator(SdlEventListener& listener, SizesFunction sizes, ToStage toStage)
    : listener_(listener), sizes_(std::move(sizes)), toStage_(std::move(toStage)) {}

void SdlEventTranslator::pointerAt(int id, TouchPhase phase, Point outputPixels) {
    listener_.pointer(id, phase, toStage_(outputPixels));
}

// The sizes are asked for anew with each event, so positions follow a resized window at once.
void SdlEventTranslator::translate(const SDL_Event& event) {
    const Sizes size = sizes_();
    // Scales by the ratio of output to window: with a window 400 wide and an output 800 wide, x =
    // 100 becomes 200.
    const auto fromWindow = [&](int x, int y) {
        return Point{static_cast<float>(x) * static_cast<float>(size.outputWidth) /
                         static_cast<float>(size.windowWidth),
                     static_cast<float>(y) * static_cast<float>(size.outputHeight) /
                         static_cast<float>(size.windowHeight)};
    };
    // Fingers come as fractions of the window: 0.5 of an output 800 wide is 400.
    const auto fromNormalised = [&](float x, float y) {
        return Point{x * static_cast<float>(size.outputWidth), y * static_cast<float>(size.outputHeight)};
    };

    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL marks mouse events it made from touches with this id; the finger events already
            // report those touches, so taking both would double them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_) break;  // a release from a press outside the window, or the reverse
            mouseDown_ = down;
            pointerAt(kMouseTouchId, down ? TouchPhase::Began : TouchPhase::Ended,
                      fromWindow(event.button.x, event.button.y));
            break;
        }
        case SDL_MOUSEMOTION:
            // Motion counts only while the button is held: hovering sends nothing.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            pointerAt(kMouseTouchId, TouchPhase::Moved, fromWindow(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            // With a flipped direction (natural scrolling) SDL reports the opposite sign, which is
            // undone here. preciseY may hold fractions of a notch.
            const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                                  : event.wheel.preciseY;
            if (notches != 0.f) {
                listener_.wheel(toStage_(fromWindow(event.wheel.mouseX, event.wheel.mouseY)), notches);
            }
            break;
        }
        case SDL_FINGERDOWN: {
            // With ids 1, 2 and 3 held, lifting the finger with id 2 frees it, and the next finger
            // down gets 2 again.
            int id = 1;
            while (true) {  // the smallest id no finger holds, so ids stay small
                bool taken = false;
                for (const auto& [finger, used] : fingers_) taken = taken || used == id;
                if (!taken) break;
                ++id;
            }
            fingers_[event.tfinger.fingerId] = id;
            pointerAt(id, TouchPhase::Began, fromNormalised(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto found = fingers_.find(event.tfinger.fingerId);
            // A finger whose press was never seen here has no id, so its moves and release are
            // dropped.
            if (found == fingers_.end()) break;
            const int id = found->second;
            const bool up = event.type == SDL_FINGERUP;
            // The id was copied out above because erasing ends the iterator. The finger is
            // forgotten before the listener hears of the release.
            if (up) fingers_.erase(found);
            pointerAt(id, up ? TouchPhase::Ended : TouchPhase::Moved,
                      fromNormalised(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_KEYDOWN:
            key(event);
            break;
        case SDL_TEXTINPUT:
            // Typed characters arrive here as UTF-8, already shaped by the keyboard layout or
            // input method; key() handles only editing keys and shortcuts.
            if (text_ != nullptr) text_->textInput(event.text.text);
            break;
        case SDL_TEXTEDITING:
            if (text_ != nullptr) text_->textEditing(event.edit.text, event.edit.start, event.edit.length);
            break;
        case SDL_CLIPBOARDUPDATE:
            if (text_ != nullptr) text_->clipboardChanged();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // One switch away can bring both focus loss and minimising, so the listener must
                // expect the same state twice in a row.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    listener_.activation(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    listener_.activation(true);
                    break;
                default:
                    break;
            }
            break;
        // Phones announce a move to the background through these app events.
        case SDL_APP_WILLENTERBACKGROUND:
            listener_.activation(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            listener_.activation(true);
            break;
        case SDL_QUIT:
            listener_.quit();
            break;
        default:
            break;
    }
}

// Escape and back are handled before the text listener is looked at, so they reach the game even
// while a field has focus.
void SdlEventTranslator::key(const SDL_Event& event) {
    const SDL_Keycode code = event.key.keysym.sym;
    if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
        // A held key repeats; only its first press counts, or one long press would go back several
        // times.
        if (event.key.repeat == 0) listener_.backKey();
        return;
    }
    if (text_ == nullptr) return;
    // Ctrl, or the Command key on a Mac.
    const bool command = (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (code) {
        case SDLK_BACKSPACE:
            text_->editKey(EditKey::Backspace);
            break;
        case SDLK_DELETE:
            text_->editKey(EditKey::Delete);
            break;
        case SDLK_LEFT:
            text_->editKey(EditKey::Left);
            break;
        case SDLK_RIGHT:
            text_->editKey(EditKey::Right);
            break;
        case SDLK_HOME:
            text_->editKey(EditKey::Home);
            break;
        case SDLK_END:
            text_->editKey(EditKey::End);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            text_->editKey(EditKey::Enter);
            break;
        // Without the modifier the letter is plain text and comes through SDL_TEXTINPUT instead.
        case SDLK_c:
            if (command) text_->editKey(EditKey::Copy);
            break;
        case SDLK_v:
            if (command) text_->editKey(EditKey::Paste);
            break;
        default:
            break;
    }
}

}  // namespace veltrino::sdl
