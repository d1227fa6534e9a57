#pragma once

#include "engine/core/Point.h"
#include "engine/input/TouchPhase.h"

#include <cstdint>
#include <functional>
#include <map>

union SDL_Event;

namespace veltrino::engine {
class TextInputListener;
}

namespace veltrino::sdl {

// What SDL's events mean to the game.
class SdlEventListener {
public:
    virtual ~SdlEventListener() = default;

    // Stage units; the mouse is finger 0, real fingers get ids from 1 up while they are down.
    virtual void pointer(int id, engine::TouchPhase phase, engine::Point stage) = 0;
    // A mouse wheel turned over a stage point; positive notches scroll the content down.
    virtual void wheel(engine::Point stage, float notches) = 0;
    // Escape on a keyboard, the platform's back key on a phone.
    virtual void backKey() = 0;
    // Focus lost or minimised, or the app sent to the background; and back.
    virtual void activation(bool active) = 0;
    virtual void quit() = 0;
};

// Turns SDL events into pointer, key, activation and text events. Mouse events carry window
// coordinates and finger events coordinates normalised to the window; both become output pixels,
// then stage units through `toStage`.
class SdlEventTranslator {
public:
    struct Sizes {
        int windowWidth, windowHeight, outputWidth, outputHeight;
    };
    using SizesFunction = std::function<Sizes()>;
    using ToStage = std::function<engine::Point(engine::Point outputPixels)>;

    SdlEventTranslator(SdlEventListener& listener, SizesFunction sizes, ToStage toStage);

    // The focused text field, or null; it also gets clipboard changes.
    void setTextInputListener(engine::TextInputListener* listener) { text_ = listener; }

    void translate(const SDL_Event& event);

private:
    void pointerAt(int id, engine::TouchPhase phase, engine::Point outputPixels);
    void key(const SDL_Event& event);

    SdlEventListener& listener_;
    SizesFunction sizes_;
    ToStage toStage_;
    engine::TextInputListener* text_ = nullptr;
    bool mouseDown_ = false;
    std::map<std::int64_t, int> fingers_;  // SDL finger id → touch id
};

}  // namespace veltrino::sdl
