/*
 * Moves a content sprite up and down inside a clipped view, driven by drags, wheel turns, direct
 * calls and a glide after release. They all end in moveTo, which clamps the position, shifts the
 * content and signals a change. A drag follows one finger and measures its speed on the juggler's
 * clock; lifting the finger hands that speed to a per-frame handler. Without a juggler scrolling
 * still works, but nothing glides.
 */
#include "engine/widgets/Scroller.h"

#include "engine/input/TouchEvent.h"

#include <algorithm>
#include <cmath>

namespace veltrino::engine {
namespace {

// Speeds in units per second; the glide loses most of its speed in about half a second.
constexpr float kMinGlideSpeed = 60.f;
constexpr float kMaxGlideSpeed = 6000.f;
// Exponential rate per second: after half a second exp(-2), about 14 percent of the speed, is
// left.
constexpr float kGlideDecay = 4.f;
// A finger that rests this long before lifting has no speed left to give.
constexpr double kSampleWindow = 0.1;

}  // namespace

Scroller::Scroller(float width, float height)
    : ClippedSprite(width, height), content_(std::make_shared<Sprite>()) {
    addChild(content_);
    addTouchListener([this](TouchEvent& event) { onTouch(event); });
}

void Scroller::setViewSize(float width, float height) {
    setClipSize(width, height);
    // A taller view lowers maxScroll, so the old position has to be clamped again.
    moveTo(position_);
}

float Scroller::maxScroll() const {
    const Rect extent = content_->boundsIn(Matrix{});
    // Content 1000 high in a view of 400 scrolls by up to 600; content shorter than the view gives
    // 0, which also keeps the range in moveTo valid.
    return std::max(0.f, extent.bottom() - viewHeight());
}

void Scroller::setScrollPosition(float position) {
    stopGlide();
    moveTo(position);
}

void Scroller::moveTo(float position) {
    const float clamped = std::clamp(position, 0.f, maxScroll());
    const bool changed = clamped != position_;
    position_ = clamped;
    content_->setY(-position_);
    if (changed) scrolled_.emit();
}

void Scroller::scrollByWheel(float notches) {
    // A NaN would pass through the clamp unchanged and stay in the position.
    if (!std::isfinite(notches)) return;
    setScrollPosition(position_ - notches * kWheelStep);
}

DisplayObject* Scroller::hitTest(Point local) {
    if (DisplayObject* hit = ClippedSprite::hitTest(local)) return hit;
    return takesTouches() && clipRect().contains(local) ? this : nullptr;
}

void Scroller::onTouch(TouchEvent& event) {
    // While one finger is tracked the others are ignored, so a second touch cannot move the
    // anchor.
    if (touchId_ >= 0 && event.id() != touchId_) return;
    const float y = event.locationIn(*this).y;
    switch (event.phase()) {
        case TouchPhase::Began:
            stopGlide();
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
                // A finger down at 200 and now at 185 gets its anchor at 190, so this first move
                // scrolls by 5, not 15.
                anchorY_ += y > anchorY_ ? kDragThreshold : -kDragThreshold;
                anchorPosition_ = position_;
                content_->setTouchable(false);
                if (juggler_ != nullptr) sampleTime_ = juggler_->elapsedTime();
                samplePosition_ = position_;
                velocity_ = 0.f;
            }
            if (dragging_) {
                // Measured from the anchor, not from the last event: a finger dragged past an end
                // must come back to where the end was reached before the content moves again.
                moveTo(anchorPosition_ - (y - anchorY_));
                trackVelocity();
            }
            break;
        case TouchPhase::Ended:
            if (touchId_ < 0) return;
            touchId_ = -1;
            if (dragging_) startGlide();
            dragging_ = false;
            content_->setTouchable(true);
            break;
    }
}

void Scroller::trackVelocity() {
    if (juggler_ == nullptr) return;
    const double now = juggler_->elapsedTime();
    const double dt = now - sampleTime_;
    if (dt <= 0.0) return;  // several moves in one frame: the next frame measures them together
    // Moving 12 units in 0.016 seconds gives 750 units per second. After a longer gap the finger
    // is taken to have rested.
    velocity_ = dt > kSampleWindow ? 0.f : static_cast<float>((position_ - samplePosition_) / dt);
    sampleTime_ = now;
    samplePosition_ = position_;
}

void Scroller::startGlide() {
    if (juggler_ == nullptr) return;
    // A finger that stopped before lifting gives no glide.
    if (juggler_->elapsedTime() - sampleTime_ > kSampleWindow) velocity_ = 0.f;
    velocity_ = std::clamp(velocity_, -kMaxGlideSpeed, kMaxGlideSpeed);
    if (std::abs(velocity_) < kMinGlideSpeed) return;
    glide_ = juggler_->onEnterFrame([this](double seconds) {
        const auto dt = static_cast<float>(seconds);
        const float before = position_;
        moveTo(position_ + velocity_ * dt);
        // The exponential makes the slowdown depend on elapsed time, not on the frame rate: two
        // half steps slow the glide as much as one whole step.
        velocity_ *= std::exp(-kGlideDecay * dt);
        // A position that did not change means moveTo clamped it at an end, so there is nothing
        // left to glide.
        if (std::abs(velocity_) < kMinGlideSpeed || position_ == before) stopGlide();
    });
    glide_->guard(lifetimeToken());
}

void Scroller::stopGlide() {
    if (glide_) glide_->cancel();
    glide_.reset();
    velocity_ = 0.f;
}

// Climbs from the object hit through its parents, so a turn over a button inside a list reaches
// the list. The nearest scroller takes the turn even when it is already at its end; an outer one
// does not take over.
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
