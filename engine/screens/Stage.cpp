#include "engine/screens/Stage.h"

namespace veltrino::engine {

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
    if (DisplayObject* hit = Sprite::hitTest(local)) return hit;
    return boundsIn(Matrix{}).contains(local) ? this : nullptr;
}

}  // namespace veltrino::engine
