#pragma once

#include "engine/core/Signal.h"
#include "engine/time/FrameHandler.h"
#include "engine/time/Juggler.h"
#include "engine/widgets/ClippedSprite.h"

#include <memory>

namespace veltrino::engine {

class TouchEvent;

// A vertical viewport over a content sprite, scrolled by dragging and by the mouse wheel and clamped
// at both ends. A finger must travel kDragThreshold before it scrolls, so a tap stays a tap; once it
// scrolls, the content stops taking touches until that finger lifts, so the press it began as (a
// button, a list row) does not fire.
class Scroller : public ClippedSprite {
public:
    static constexpr float kDragThreshold = 10.f;
    // Stage units per wheel notch.
    static constexpr float kWheelStep = 60.f;

    Scroller(float width, float height);

    [[nodiscard]] Sprite& content() { return *content_; }
    [[nodiscard]] const Sprite& content() const { return *content_; }
    [[nodiscard]] float viewWidth() const { return clipRect().width; }
    [[nodiscard]] float viewHeight() const { return clipRect().height; }
    void setViewSize(float width, float height);

    // 0 shows the top of the content; maxScroll() its bottom. Setting it ends any glide.
    [[nodiscard]] float scrollPosition() const { return position_; }
    void setScrollPosition(float position);
    [[nodiscard]] float maxScroll() const;
    // Positive notches scroll towards the top, as wheels report them.
    void scrollByWheel(float notches);
    [[nodiscard]] bool isDragging() const { return dragging_; }

    // With a frame clock, a flick glides on after the finger lifts and slows to a stop (or the end);
    // a new touch catches it. The juggler must outlive the scroller.
    void enableGlide(Juggler& juggler) { juggler_ = &juggler; }
    [[nodiscard]] bool isGliding() const { return glide_ != nullptr; }

    // After every change of the scroll position.
    [[nodiscard]] Signal<>& scrolled() { return scrolled_; }

    // A touch anywhere in the viewport, gaps between items included, can start a drag.
    [[nodiscard]] DisplayObject* hitTest(Point local) override;

private:
    void onTouch(TouchEvent& event);
    void moveTo(float position);
    void trackVelocity();
    void startGlide();
    void stopGlide();

    std::shared_ptr<Sprite> content_;
    float position_ = 0.f;
    int touchId_ = -1;
    float anchorY_ = 0.f, anchorPosition_ = 0.f;
    bool dragging_ = false;
    Juggler* juggler_ = nullptr;
    std::shared_ptr<FrameHandler> glide_;
    // The drag's recent positions on the frame clock, for the speed at release.
    double sampleTime_ = 0.0;
    float samplePosition_ = 0.f;
    float velocity_ = 0.f;
    Signal<> scrolled_;
};

// Hands a wheel turn at `global` (stage units) to the innermost scroller under it; false if none.
bool dispatchWheel(DisplayObject& root, Point global, float notches);

}  // namespace veltrino::engine
