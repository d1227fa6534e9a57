#include "engine/widgets/Scroller.h"

#include "engine/input/TouchEvent.h"

#include <algorithm>
#include <cmath>

namespace veltrino::engine {

Scroller::Scroller(float width, float height)
    : ClippedSprite(width, height), content_(std::make_shared<Sprite>()) {
    addChild(content_);
    addTouchListener([this](TouchEvent& event) { onTouch(event); });
}

void Scroller::setViewSize(float width, float height) {
    setClipSize(width, height);
    setScrollPosition(position_);
}

float Scroller::maxScroll() const {
    const Rect extent = content_->boundsIn(Matrix{});
    return std::max(0.f, extent.bottom() - viewHeight());
}

void Scroller::setScrollPosition(float position) {
    const float clamped = std::clamp(position, 0.f, maxScroll());
    const bool changed = clamped != position_;
    position_ = clamped;
    content_->setY(-position_);
    if (changed) scrolled_.emit();
}

void Scroller::scrollByWheel(float notches) {
    if (!std::isfinite(notches)) return;
    setScrollPosition(position_ - notches * kWheelStep);
}

DisplayObject* Scroller::hitTest(Point local) {
    if (DisplayObject* hit = ClippedSprite::hitTest(local)) return hit;
    return takesTouches() && clipRect().contains(local) ? this : nullptr;
}

void Scroller::onTouch(TouchEvent& event) {
    if (touchId_ >= 0 && event.id() != touchId_) return;
    const float y = event.locationIn(*this).y;
    switch (event.phase()) {
        case TouchPhase::Began:
            touchId_ = event.id();
            anchorY_ = y;
            anchorPosition_ = position_;
            dragging_ = false;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (touchId_ < 0) return;
            if (!dragging_ && std::abs(y - anchorY_) > kDragThreshold) {
                // Scrolling starts where the finger crossed the threshold, so the content does not jump.
                dragging_ = true;
                anchorY_ += y > anchorY_ ? kDragThreshold : -kDragThreshold;
                anchorPosition_ = position_;
                content_->setTouchable(false);
            }
            if (dragging_) setScrollPosition(anchorPosition_ - (y - anchorY_));
            break;
        case TouchPhase::Ended:
            if (touchId_ < 0) return;
            touchId_ = -1;
            dragging_ = false;
            content_->setTouchable(true);
            break;
    }
}

bool dispatchWheel(DisplayObject& root, Point global, float notches) {
    for (DisplayObject* node = root.hitTest(root.globalToLocal(global)); node != nullptr;
         node = node->parent()) {
        if (auto* scroller = dynamic_cast<Scroller*>(node)) {
            scroller->scrollByWheel(notches);
            return true;
        }
    }
    return false;
}

}  // namespace veltrino::engine
