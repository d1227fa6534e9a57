/*
 * Confines a container's drawing and touches to its clip rect, with the painter's clip pushed and
 * popped around the children.
 */
#include "engine/widgets/ClippedSprite.h"

#include "engine/render/Painter.h"

namespace veltrino::engine {

DisplayObject* ClippedSprite::hitTest(Point local) {
    if (!takesTouches() || !clip_.contains(local)) return nullptr;
    return Sprite::hitTest(local);
}

void ClippedSprite::draw(Painter& painter) {
    painter.pushClip(clip_);
    Sprite::draw(painter);
    painter.popClip();
}

}  // namespace veltrino::engine
