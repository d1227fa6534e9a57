/*
 * Joins two rects by taking their outermost edges.
 */
#include "engine/core/Rect.h"

#include <algorithm>

namespace veltrino::engine {

Rect Rect::united(const Rect& other) const {
    // Only negative sizes are skipped; a zero-size rect still stretches the result.
    if (other.width < 0.f || other.height < 0.f) return *this;
    if (width < 0.f || height < 0.f) return other;
    const float left = std::min(x, other.x);
    const float top = std::min(y, other.y);
    return {left, top, std::max(right(), other.right()) - left, std::max(bottom(), other.bottom()) - top};
}

}  // namespace veltrino::engine
