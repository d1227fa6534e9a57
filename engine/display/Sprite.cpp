/*
 * Owns an ordered list of children and passes measuring, hit testing and drawing down to them.
 * children_ holds shared owners while a child's parent_ is a bare pointer back, so any change to
 * the list must update both. Drawing runs first to last and hit testing last to first, so what is
 * seen on top is hit first. The sprite's hitTest returns something inside it or null, so its empty
 * areas let touches through.
 */
#include "engine/display/Sprite.h"

#include <algorithm>

namespace veltrino::engine {

Sprite::~Sprite() {
    // A child with another owner lives on and would otherwise point at a destroyed parent.
    for (const auto& child : children_) child->parent_ = nullptr;
}

void Sprite::addChildAt(std::shared_ptr<DisplayObject> child, std::size_t index) {
    // Putting an ancestor inside its own descendant would close a loop, and the walks up parent_
    // would never end.
    if (!child || child.get() == this || child->isAncestorOf(*this)) return;
    // `child` is itself an owner, so leaving the old parent cannot destroy it. This comes before
    // the index is limited because the old parent may be this sprite: re-adding one of 3 children
    // at 3 leaves 2, and it goes in at 2.
    if (child->parent_ != nullptr) child->parent_->removeChild(*child);
    child->parent_ = this;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

std::shared_ptr<DisplayObject> Sprite::removeChild(const DisplayObject& child) {
    return removeChildAt(childIndex(child));
}

std::shared_ptr<DisplayObject> Sprite::removeChildAt(std::size_t index) {
    // Also catches a stranger passed to removeChild, since childIndex then gives the list's size.
    if (index >= children_.size()) return nullptr;
    auto removed = std::move(children_[index]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    removed->parent_ = nullptr;
    return removed;
}

void Sprite::removeChildren() {
    // Children released here may run code that looks at this sprite; let them see it empty.
    auto removed = std::move(children_);
    children_.clear();
    // The back pointers are cleared before `removed` goes out of scope and releases the children.
    for (const auto& child : removed) child->parent_ = nullptr;
}

DisplayObject* Sprite::childAt(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::shared_ptr<DisplayObject> Sprite::sharedChildAt(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

std::size_t Sprite::childIndex(const DisplayObject& child) const {
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [&child](const auto& candidate) { return candidate.get() == &child; });
    return static_cast<std::size_t>(found - children_.begin());
}

void Sprite::setChildIndex(const DisplayObject& child, std::size_t index) {
    const std::size_t from = childIndex(child);
    if (from == children_.size()) return;
    auto moved = std::move(children_[from]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts positions after the child was taken out: moving A to 1 in A, B, C gives B,
    // A, C.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
}

DisplayObject* Sprite::childByName(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name() == name) return child.get();
    }
    return nullptr;
}

Rect Sprite::boundsIn(const Matrix& toSpace) const {
    // An empty container sits at its own origin with no size.
    if (children_.empty()) {
        const Point origin = toSpace.apply(Point{});
        return {origin.x, origin.y, 0.f, 0.f};
    }
    Rect result{0.f, 0.f, -1.f, -1.f};
    // Each child gets the combined matrix and maps its own shape once, which stays tighter under
    // rotation than boxing a box. Invisible children count too.
    for (const auto& child : children_)
        result = result.united(child->boundsIn(toSpace * child->localTransform()));
    return result;
}

DisplayObject* Sprite::hitTest(Point local) {
    if (!takesTouches()) return nullptr;
    // The test comes before the decrement takes effect in the body, so the unsigned index runs
    // from the last child to 0 and stops without wrapping.
    for (std::size_t i = children_.size(); i-- > 0;) {
        const DisplayObject& child = *children_[i];
        if (!child.takesTouches()) continue;
        // The point is moved into the child's space: for a child at x 50, unscaled, 60 becomes 10.
        // A child scaled to zero has no inverse and cannot be hit.
        const auto toChild = child.localTransform().inverted();
        if (!toChild) continue;
        if (DisplayObject* hit = children_[i]->hitTest(toChild->apply(local))) return hit;
    }
    return nullptr;
}

void Sprite::draw(Painter& painter) {
    // By index with an owner in hand: drawing may build widgets (a screen's first frame) that add or
    // remove children here.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const std::shared_ptr<DisplayObject> child = children_[i];
        child->render(painter);
    }
}

}  // namespace veltrino::engine
