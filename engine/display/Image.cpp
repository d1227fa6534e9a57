/*
 * Stretches a texture region over the image's own rect. The bounds come from that rect and not
 * from the trimmed pixels, so changing frames moves neither the bounds nor the touch area.
 */
#include "engine/display/Image.h"

#include "engine/render/Painter.h"

namespace veltrino::engine {

Image::Image(TextureRegion region) : region_(std::move(region)) { readjustSize(); }

void Image::readjustSize() {
    width_ = static_cast<float>(region_.fullWidth());
    height_ = static_cast<float>(region_.fullHeight());
}

Rect Image::boundsIn(const Matrix& toSpace) const { return toSpace.apply(Rect{0.f, 0.f, width_, height_}); }

void Image::draw(Painter& painter) {
    const int fullWidth = region_.fullWidth();
    const int fullHeight = region_.fullHeight();
    // Both sizes are divisors below.
    if (fullWidth <= 0 || fullHeight <= 0) return;
    // A trimmed frame draws its pixels where they sat in the untrimmed frame.
    const float sx = width_ / static_cast<float>(fullWidth);
    const float sy = height_ / static_cast<float>(fullHeight);
    // If a frame 100 wide is shown 200 wide, sx is 2, so trimmed pixels 40 wide at offset 10 land
    // at 20 and cover 80.
    const Rect destination{static_cast<float>(region_.offsetX()) * sx,
                           static_cast<float>(region_.offsetY()) * sy, static_cast<float>(region_.width) * sx,
                           static_cast<float>(region_.height) * sy};
    painter.drawRegion(region_, destination, Color::fromRgb(color_), blendMode());
}

}  // namespace veltrino::engine
