#pragma once

#include <cstdint>
#include <vector>

namespace veltrino::tools {

// Straight-alpha RGBA8 pixels, row-major.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Copies src into dst with its top-left corner at (x, y), and repeats src's outermost pixels
// `extrude` times outwards so filtering at a frame's edge never picks up a neighbour.
void blitExtruded(const Image& src, Image& dst, int x, int y, int extrude);

}  // namespace veltrino::tools
