/*
 * Copies a picture with repeated edges by walking the enlarged target area and clamping each
 * position back into the source.
 */
#include "tools/common/Image.h"

#include <algorithm>
#include <cstring>

namespace veltrino::tools {

void blitExtruded(const Image& src, Image& dst, int x, int y, int extrude) {
    for (int dy = -extrude; dy < src.height + extrude; ++dy) {
        const int ty = y + dy;
        if (ty < 0 || ty >= dst.height) continue;
        // With height 15 and extrude 1, dy -1 reads row 0 and dy 15 reads row 14. The source must
        // not be empty, or the clamp range is inverted.
        const int sy = std::clamp(dy, 0, src.height - 1);
        for (int dx = -extrude; dx < src.width + extrude; ++dx) {
            const int tx = x + dx;
            if (tx < 0 || tx >= dst.width) continue;
            const int sx = std::clamp(dx, 0, src.width - 1);
            std::memcpy(dst.pixel(tx, ty), src.pixel(sx, sy), 4);
        }
    }
}

}  // namespace veltrino::tools
