#pragma once

#include "engine/core/Point.h"

namespace veltrino::engine {

// Axis-aligned; width and height are never negative for rects the engine makes.
struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    [[nodiscard]] float right() const { return x + width; }
    [[nodiscard]] float bottom() const { return y + height; }
    [[nodiscard]] Point middle() const { return {x + width / 2.f, y + height / 2.f}; }
    [[nodiscard]] bool isEmpty() const { return width <= 0.f || height <= 0.f; }
    // Edges are inside: a point on the left or top edge and one on the right or bottom edge both hit,
    // so two pads that touch leave no seam a finger can fall through.
    [[nodiscard]] bool contains(Point p) const {
        return p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom();
    }
    // The smallest rect holding both; an operand of negative size stands for "nothing" and is ignored.
    [[nodiscard]] Rect united(const Rect& other) const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace veltrino::engine
