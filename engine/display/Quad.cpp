/*
 * Draws a rect as coloured triangles without a texture. Each vertex takes its colour from its
 * height in the quad, which gives the vertical gradient; a plain colour follows the same path with
 * top and bottom equal. Square corners need two triangles, rounded ones a fan whose outline is
 * computed anew on each draw.
 */
#include "engine/display/Quad.h"

#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace veltrino::engine {
namespace {

constexpr int kSegmentsPerCorner = 8;

// Blends one 8-bit channel, picked by `shift`. From 0 to 255 at t 0.5 it gives 127.5, rounded to
// 128. t must lie in 0 to 1 for the result to fit a byte.
std::uint8_t mix(std::uint32_t top, std::uint32_t bottom, int shift, float t) {
    const float a = static_cast<float>((top >> shift) & 0xFF);
    const float b = static_cast<float>((bottom >> shift) & 0xFF);
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

}  // namespace

Quad::Quad(float width, float height, std::uint32_t rgb)
    : width_(width), height_(height), top_(rgb), bottom_(rgb) {}

Rect Quad::boundsIn(const Matrix& toSpace) const { return toSpace.apply(Rect{0.f, 0.f, width_, height_}); }

Vertex Quad::vertexAt(float x, float y) const {
    // The clamp keeps arc points that rounding puts just outside the quad within the range mix
    // needs.
    const float t = height_ > 0.f ? std::clamp(y / height_, 0.f, 1.f) : 0.f;
    return {x,   y,  mix(top_, bottom_, 16, t), mix(top_, bottom_, 8, t), mix(top_, bottom_, 0, t), 255,
            0.f, 0.f};
}

void Quad::draw(Painter& painter) {
    if (width_ <= 0.f || height_ <= 0.f) return;
    // A 100 by 40 quad asked for radius 30 gets 20, so opposite arcs meet but never overlap. A
    // negative radius becomes 0 and takes the square path.
    const float radius = std::clamp(radius_, 0.f, std::min(width_, height_) / 2.f);
    if (radius <= 0.f) {
        const Vertex corners[] = {vertexAt(0.f, 0.f), vertexAt(width_, 0.f), vertexAt(0.f, height_),
                                  vertexAt(width_, height_)};
        // Both triangles share the diagonal from top right to bottom left and wind the same way.
        static constexpr int kIndices[] = {0, 1, 2, 1, 3, 2};
        painter.drawTriangles(nullptr, corners, kIndices, blendMode());
        return;
    }
    // A fan from the centre around the outline, each corner an arc of short segments.
    std::vector<Vertex> vertices;
    vertices.reserve(2 + 4 * (kSegmentsPerCorner + 1));
    vertices.push_back(vertexAt(width_ / 2.f, height_ / 2.f));
    // Top right, bottom right, bottom left, top left: this order must match the start angles
    // below, or the outline would cross itself.
    const float centres[4][2] = {{width_ - radius, radius},
                                 {width_ - radius, height_ - radius},
                                 {radius, height_ - radius},
                                 {radius, radius}};
    for (int corner = 0; corner < 4; ++corner) {
        // With y pointing down, -90 degrees is straight up, so the first arc runs from the top
        // edge to the right edge and each later one starts a quarter turn on.
        const float start =
            -std::numbers::pi_v<float> / 2.f + static_cast<float>(corner) * std::numbers::pi_v<float> / 2.f;
        // Both ends of the arc are included, giving 9 points per corner; the straight sides are
        // the gaps between one arc's last point and the next one's first.
        for (int step = 0; step <= kSegmentsPerCorner; ++step) {
            const float angle =
                start + static_cast<float>(step) / kSegmentsPerCorner * std::numbers::pi_v<float> / 2.f;
            vertices.push_back(vertexAt(centres[corner][0] + radius * std::cos(angle),
                                        centres[corner][1] + radius * std::sin(angle)));
        }
    }
    const int outline = static_cast<int>(vertices.size()) - 1;
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(outline) * 3);
    for (int i = 0; i < outline; ++i) {
        // Vertex 0 is the centre, so outline points start at 1. The modulo closes the fan: with 36
        // points, the last triangle is 0, 36, 1.
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % outline});
    }
    painter.drawTriangles(nullptr, vertices, indices, blendMode());
}

}  // namespace veltrino::engine
