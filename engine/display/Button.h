#pragma once

#include "engine/core/Signal.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/render/TextureRegion.h"

#include <optional>

namespace veltrino::engine {

// A pressable picture. It shows its down look (and shrinks a little) while a finger that began on it
// is over it, and fires `triggered` when that finger is lifted over it. Disabled, it still takes
// touches so nothing behind it reacts, but does nothing with them.
class Button : public Sprite {
public:
    explicit Button(TextureRegion up, std::optional<TextureRegion> down = {},
                    std::optional<TextureRegion> disabled = {});

    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    [[nodiscard]] bool isDown() const { return down_; }

    // After the stage's buttonTriggered, when the button is on a stage.
    [[nodiscard]] Signal<>& triggered() { return triggered_; }

    // What is drawn on the face of the button (labels, icons); it shrinks with the press.
    [[nodiscard]] Sprite& contents() { return *contents_; }

    // The whole button is one target, whatever is inside it.
    [[nodiscard]] DisplayObject* hitTest(Point local) override;

private:
    void onTouch(TouchEvent& event);
    void setDown(bool down);
    void refreshLook();

    TextureRegion upRegion_;
    std::optional<TextureRegion> downRegion_, disabledRegion_;
    std::shared_ptr<Sprite> contents_;
    std::shared_ptr<Image> skin_;
    Signal<> triggered_;
    bool enabled_ = true;
    bool down_ = false;
    int pressId_ = -1;
};

}  // namespace veltrino::engine
