#pragma once

#include "engine/core/Point.h"
#include "engine/core/Rect.h"

#include <optional>

namespace veltrino::engine {

// 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static Matrix translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static Matrix scaling(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
    static Matrix rotation(float radians);

    [[nodiscard]] Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Bounds of the transformed rect.
    [[nodiscard]] Rect apply(const Rect& r) const;
    // Nothing when the transform collapses space (a scale of 0), which no point can be mapped back through.
    [[nodiscard]] std::optional<Matrix> inverted() const;

    // (outer * inner) applies inner first.
    friend Matrix operator*(const Matrix& outer, const Matrix& inner);
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace veltrino::engine
