#pragma once

#include "engine/core/Rect.h"
#include "engine/render/TextureRegion.h"

#include <cstdint>
#include <string>

namespace veltrino::engine {

class TextInputListener;

// The window the game lives in, beneath the stage.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    // What shows in the bars around the fitted stage. Effects change it and restore it, strobes every
    // other frame: setting it only stores the value for the next frame.
    virtual void setBackgroundColor(std::uint32_t rgb) = 0;
    [[nodiscard]] virtual std::uint32_t backgroundColor() const = 0;

    // On: the screen stays lit and the device does not sleep (a player watching a sequence touches
    // nothing for a while). Off: the device's own idle rules apply again.
    virtual void setKeepAwake(bool keepAwake) = 0;
    [[nodiscard]] virtual bool keepsAwake() const = 0;

    // The drawable size in pixels, which the stage is fitted into.
    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;

    // A picture drawn on the window itself over `box` (drawable pixels), above the stage, until removed.
    virtual void showSplash(TextureRegion picture, Rect box) = 0;
    virtual void removeSplash() = 0;

    // The focused text field gets typed text and editing keys; null ends text input.
    virtual void setTextInputListener(TextInputListener* listener) = 0;
    [[nodiscard]] virtual std::string clipboardText() const = 0;
    virtual void setClipboardText(const std::string& text) = 0;
};

}  // namespace veltrino::engine
