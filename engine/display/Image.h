#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/render/TextureRegion.h"

#include <cstdint>

namespace veltrino::engine {

// A texture region drawn as a rect, by default at the region's untrimmed size. Textures are always
// sampled smoothly by the backends.
class Image : public DisplayObject {
public:
    explicit Image(TextureRegion region);

    [[nodiscard]] const TextureRegion& region() const { return region_; }
    // Keeps the current size (frames of one animation share it); readjustSize() takes the new one's.
    void setRegion(TextureRegion region) { region_ = std::move(region); }
    void readjustSize();

    // The size in the image's own space, before scaling.
    void setSize(float width, float height) { width_ = width, height_ = height; }
    [[nodiscard]] float imageWidth() const { return width_; }
    [[nodiscard]] float imageHeight() const { return height_; }

    // Multiplied with the texture's colours; white leaves them as they are.
    [[nodiscard]] std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb) { color_ = rgb; }

    [[nodiscard]] Rect boundsIn(const Matrix& toSpace) const override;

protected:
    void draw(Painter& painter) override;

private:
    TextureRegion region_;
    float width_ = 0.f, height_ = 0.f;
    std::uint32_t color_ = 0xFFFFFF;
};

}  // namespace veltrino::engine
