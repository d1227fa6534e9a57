#pragma once

#include "engine/display/Sprite.h"

namespace veltrino::engine {

// A container that shows and takes touches only inside its clip rect (its own space); its bounds are
// that rect, whatever its children cover.
class ClippedSprite : public Sprite {
public:
    ClippedSprite(float width, float height) : clip_{0.f, 0.f, width, height} {}

    [[nodiscard]] const Rect& clipRect() const { return clip_; }
    void setClipSize(float width, float height) { clip_ = Rect{0.f, 0.f, width, height}; }

    [[nodiscard]] Rect boundsIn(const Matrix& toSpace) const override { return toSpace.apply(clip_); }
    [[nodiscard]] DisplayObject* hitTest(Point local) override;

protected:
    void draw(Painter& painter) override;

private:
    Rect clip_;
};

}  // namespace veltrino::engine
