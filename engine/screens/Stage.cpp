/*
 * Builds the two-layer root of the display tree and answers what lies at a point and which shown
 * object matches a test. Both searches favour what is on top, so the overlay, added after the
 * screens, comes first. A lookup by name is the general search with a name comparison as its test.
 */
#include "engine/screens/Stage.h"

namespace veltrino::engine {
namespace {

bool shownAlongTheWay(const DisplayObject& object) {
    for (const DisplayObject* at = &object; at != nullptr; at = at->parent()) {
        if (!at->visible() || at->alpha() <= 0.f) return false;
    }
    return true;
}

// Depth first, the topmost child first, as a touch would find it.
const DisplayObject* findShownIn(const DisplayObject& object, const Stage::Wanted& wanted) {
    // A match that is hidden does not end the search: its children and the siblings below it are
    // still tried.
    if (wanted(object) && shownAlongTheWay(object)) return &object;
    const auto* sprite = dynamic_cast<const Sprite*>(&object);
    if (sprite == nullptr) return nullptr;
    for (std::size_t i = sprite->numChildren(); i-- > 0;) {
        if (const auto* found = findShownIn(*sprite->childAt(i), wanted)) return found;
    }
    return nullptr;
}

}  // namespace

Stage::Stage() : screens_(std::make_shared<Sprite>()), overlay_(std::make_shared<Sprite>()), touches_(*this) {
    screens_->setName("screens");
    overlay_->setName("overlay");
    addChild(screens_);
    addChild(overlay_);
}

Rect Stage::boundsIn(const Matrix& toSpace) const {
    return toSpace.apply(Rect{0.f, 0.f, kStageWidth, kStageHeight});
}

DisplayObject* Stage::hitTest(Point local) {
    if (!takesTouches()) return nullptr;
    // Children come first; the stage rect is only the fallback, so a point outside it that hits no
    // child gives null.
    if (DisplayObject* hit = Sprite::hitTest(local)) return hit;
    return boundsIn(Matrix{}).contains(local) ? this : nullptr;
}

const DisplayObject* Stage::findShown(std::string_view name) const {
    return findShown([name](const DisplayObject& object) { return object.name() == name; });
}

const DisplayObject* Stage::findShown(const Wanted& wanted) const {
    if (const DisplayObject* found = findShownIn(*overlay_, wanted)) return found;
    return findShownIn(*screens_, wanted);
}

}  // namespace veltrino::engine
