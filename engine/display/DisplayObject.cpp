/*
 * Works out where a node of the display tree sits, converts points and rects between spaces, and
 * brackets its drawing. Transforms are rebuilt from the node's own fields and the parent_ chain on
 * each call, with nothing cached, so a moved parent shows up in the next query. The default sizing
 * and hit test rest on the subclass's boundsIn, and render hands over to the subclass's draw.
 */
#include "engine/display/DisplayObject.h"

#include "engine/display/Sprite.h"
#include "engine/render/Painter.h"

#include <algorithm>

namespace veltrino::engine {

DisplayObject::DisplayObject() : token_(std::make_shared<char>()) {}

// A child outlives its parent only when someone else holds it; it then stands alone.
DisplayObject::~DisplayObject() = default;

void DisplayObject::setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.f, 1.f); }

const DisplayObject& DisplayObject::root() const {
    const DisplayObject* node = this;
    while (node->parent_ != nullptr) node = node->parent_;
    return *node;
}

DisplayObject& DisplayObject::root() {
    DisplayObject* node = this;
    while (node->parent_ != nullptr) node = node->parent_;
    return *node;
}

bool DisplayObject::isAncestorOf(const DisplayObject& other) const {
    for (const DisplayObject* node = &other; node != nullptr; node = node->parent_) {
        if (node == this) return true;
    }
    return false;
}

void DisplayObject::removeFromParent() {
    if (parent_ != nullptr) parent_->removeChild(*this);
}

// The rightmost matrix applies first: the pivot goes to the origin, then come scale, rotation and
// the move to (x, y). With pivot 10, scale 2 and x 100, a local x of 15 becomes 5, then 10, then
// 110.
Matrix DisplayObject::localTransform() const {
    Matrix m = Matrix::translation(-pivotX_, -pivotY_);
    if (scaleX_ != 1.f || scaleY_ != 1.f) m = Matrix::scaling(scaleX_, scaleY_) * m;
    if (rotation_ != 0.f) m = Matrix::rotation(rotation_) * m;
    return Matrix::translation(x_, y_) * m;
}

Matrix DisplayObject::globalTransform() const {
    Matrix m = localTransform();
    for (const DisplayObject* node = parent_; node != nullptr; node = node->parent_)
        m = node->localTransform() * m;
    return m;
}

Matrix DisplayObject::transformTo(const DisplayObject* space) const {
    if (space == this) return {};
    if (space == nullptr) return globalTransform();
    if (space == parent_) return localTransform();
    // Goes up to the root and back down through the inverse of `space`. A space scaled to zero has
    // no inverse, so everything is then mapped onto a single point.
    const auto toSpace = space->globalTransform().inverted();
    return toSpace ? *toSpace * globalTransform() : Matrix::scaling(0.f, 0.f);
}

Point DisplayObject::localToGlobal(Point local) const { return globalTransform().apply(local); }

Point DisplayObject::globalToLocal(Point global) const {
    const auto inverse = globalTransform().inverted();
    // A collapsed object has no inside; map everything far away so nothing local matches.
    return inverse ? inverse->apply(global) : Point{-1e30f, -1e30f};
}

void DisplayObject::setWidth(float width) {
    // At scale 0 the measured width is 0 and gives no ratio to work from, so the scale restarts at
    // 1.
    if (scaleX_ == 0.f) scaleX_ = 1.f;
    const float current = this->width();
    // The width is measured with the present scale, so that scale is corrected by a ratio: at
    // scale 2 and width 100, asking for 50 gives 2 * 50 / 100 = 1. Content without width keeps its
    // scale.
    if (current != 0.f) scaleX_ *= width / current;
}

void DisplayObject::setHeight(float height) {
    if (scaleY_ == 0.f) scaleY_ = 1.f;
    const float current = this->height();
    if (current != 0.f) scaleY_ *= height / current;
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!takesTouches()) return nullptr;
    return boundsIn(Matrix{}).contains(local) ? this : nullptr;
}

Connection DisplayObject::addTouchListener(std::function<void(TouchEvent&)> listener) {
    return touchListeners_.connect(std::move(listener));
}

void DisplayObject::render(Painter& painter) {
    if (!visible_ || alpha_ <= 0.f) return;
    // The push must be matched by the pop below, or the transform and alpha would carry over to
    // whatever is drawn next.
    painter.push(localTransform(), alpha_);
    draw(painter);
    painter.pop();
}

}  // namespace veltrino::engine
