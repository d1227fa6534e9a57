#pragma once

#include "engine/display/Sprite.h"
#include "engine/time/Juggler.h"
#include "engine/widgets/WidgetStyle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace veltrino::engine {

// Short messages near the bottom of the stage that fade in, stay about two seconds and fade out. A new
// one replaces the one showing. They live on the overlay, so they outlast screen changes, and never
// take touches; one can be taken back sooner. The layer and the juggler must outlive the manager.
class ToastManager {
public:
    static constexpr double kFadeInSeconds = 0.25;
    static constexpr double kShowSeconds = 2.0;
    static constexpr double kFadeOutSeconds = 0.4;

    ToastManager(Sprite& overlay, Juggler& juggler, WidgetFonts fonts, float stageWidth, float stageHeight);
    ~ToastManager();
    ToastManager(const ToastManager&) = delete;
    ToastManager& operator=(const ToastManager&) = delete;

    // Which toast was shown, to hide it.
    using Shown = std::uint64_t;

    Shown show(const std::string& text);
    // Fades the toast out now, if it is still the one showing.
    void hide(Shown shown);

    // The toast showing (fading included), or null.
    [[nodiscard]] Sprite* current() const { return current_.get(); }
    [[nodiscard]] std::string currentText() const { return current_ ? text_ : std::string(); }

private:
    void remove();
    void fadeOut(double delay);

    Juggler& juggler_;
    WidgetFonts fonts_;
    float stageWidth_, stageHeight_;
    std::shared_ptr<Sprite> layer_;
    std::shared_ptr<Sprite> current_;
    std::string text_;
    Shown shown_ = 0;
    bool fading_ = false;
};

}  // namespace veltrino::engine
