#pragma once

#include "engine/core/Signal.h"
#include "engine/core/StageViewport.h"
#include "engine/display/Sprite.h"
#include "engine/input/BackKey.h"
#include "engine/input/TouchProcessor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace veltrino::engine {

class Button;

// The root of the display tree: the navigator's screens and, above them, the overlay for what must
// outlive a screen (dialogs, toasts). It owns the touch input and the back key of the tree.
class Stage : public Sprite {
public:
    static constexpr std::uint32_t kDefaultColor = 0xEFEFEF;

    Stage();

    [[nodiscard]] Sprite& screenLayer() { return *screens_; }
    [[nodiscard]] Sprite& overlayLayer() { return *overlay_; }
    [[nodiscard]] TouchProcessor& touches() { return touches_; }
    [[nodiscard]] BackKeyDispatcher& backKey() { return backKey_; }
    // Every button on this stage that fires, before its own `triggered`: where the game plays its
    // click.
    [[nodiscard]] Signal<Button&>& buttonTriggered() { return buttonTriggered_; }

    // The shown object of that name as a finger would find it: the overlay's before the screens', the
    // topmost first; nullptr when none is shown (hidden or fully transparent along its way up).
    [[nodiscard]] const DisplayObject* findShown(std::string_view name) const;
    // The first shown object, in the same order, that `wanted` accepts.
    using Wanted = std::function<bool(const DisplayObject&)>;
    [[nodiscard]] const DisplayObject* findShown(const Wanted& wanted) const;

    // What the frame is cleared with, bars included.
    [[nodiscard]] std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb) { color_ = rgb; }

    [[nodiscard]] float stageWidth() const { return kStageWidth; }
    [[nodiscard]] float stageHeight() const { return kStageHeight; }

    // The stage rect, whatever its children cover.
    [[nodiscard]] Rect boundsIn(const Matrix& toSpace) const override;
    // A touch on the stage that hits nothing else lands on the stage itself.
    [[nodiscard]] DisplayObject* hitTest(Point local) override;

private:
    std::shared_ptr<Sprite> screens_;
    std::shared_ptr<Sprite> overlay_;
    TouchProcessor touches_;
    BackKeyDispatcher backKey_;
    Signal<Button&> buttonTriggered_;
    std::uint32_t color_ = kDefaultColor;
};

}  // namespace veltrino::engine
