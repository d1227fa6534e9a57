/*
 * Builds, applies, inverts and combines affine transforms without changing their operands.
 */
#include "engine/core/Matrix.h"

#include <algorithm>
#include <cmath>

namespace veltrino::engine {

// A positive angle turns the x axis toward the y axis: a quarter turn sends (1, 0) to about (0,
// 1).
Matrix Matrix::rotation(float radians) {
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0.f, 0.f};
}

Rect Matrix::apply(const Rect& r) const {
    // Rotation or a negative scale can make any corner the extreme one, so all four are mapped.
    const Point corners[] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}),
                             apply(Point{r.x, r.bottom()}), apply(Point{r.right(), r.bottom()})};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

std::optional<Matrix> Matrix::inverted() const {
    const float det = a * d - b * c;
    // A zero or non-finite determinant would put infinities or NaN into the divisions below.
    if (det == 0.f || !std::isfinite(det)) return std::nullopt;
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone through the inverted linear part: scale 2 with tx 10 gives scale
    // 0.5 with tx -5, so 3 maps to 16 and back to 3.
    return Matrix{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Matrix operator*(const Matrix& o, const Matrix& i) {
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,          o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
}

}  // namespace veltrino::engine
