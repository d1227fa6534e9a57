#pragma once

#include "engine/display/DisplayObject.h"

#include <cstdint>

namespace veltrino::engine {

// A solid or vertically graded rect, optionally with rounded corners.
class Quad : public DisplayObject {
public:
    Quad(float width, float height, std::uint32_t rgb = 0xFFFFFF);

    void setSize(float width, float height) { width_ = width, height_ = height; }
    [[nodiscard]] float quadWidth() const { return width_; }
    [[nodiscard]] float quadHeight() const { return height_; }

    // One colour top to bottom.
    void setColor(std::uint32_t rgb) { top_ = bottom_ = rgb; }
    void setGradient(std::uint32_t topRgb, std::uint32_t bottomRgb) { top_ = topRgb, bottom_ = bottomRgb; }
    [[nodiscard]] std::uint32_t topColor() const { return top_; }
    [[nodiscard]] std::uint32_t bottomColor() const { return bottom_; }

    // Limited to half the shorter side when drawn; 0 gives square corners.
    void setCornerRadius(float radius) { radius_ = radius; }
    [[nodiscard]] float cornerRadius() const { return radius_; }

    [[nodiscard]] Rect boundsIn(const Matrix& toSpace) const override;

protected:
    void draw(Painter& painter) override;

private:
    [[nodiscard]] Vertex vertexAt(float x, float y) const;

    float width_, height_;
    std::uint32_t top_, bottom_;
    float radius_ = 0.f;
};

}  // namespace veltrino::engine
