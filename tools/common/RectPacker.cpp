/*
 * Packs rectangles into a page without overlap and searches for the page size that wastes least.
 * MaxRectsBin tracks the empty space of one page and places one rectangle at a time. packMaxRects
 * feeds it a list in the given order and gives up at the first that does not fit.
 * packIntoSmallestBin sorts the list, runs that packing for a series of widths, keeps the best
 * page and returns the positions in the caller's order.
 */
#include "tools/common/RectPacker.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace veltrino::tools {
namespace {

// Shared edges count as inside, so two identical rects contain each other; place() relies on that.
bool contains(const PackRect& outer, const PackRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Strict comparisons: rects that only touch do not overlap, so a free rect bordering a placed one
// stays whole.
bool overlaps(const PackRect& a, const PackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// free_ holds the largest empty rects, and these may overlap one another. No free rect ever covers
// a placed one, so the corner of any that is big enough can be used without a further check.
class MaxRectsBin {
public:
    MaxRectsBin(int width, int height) { free_.push_back({0, 0, width, height}); }

    // Bottom-left: the place whose bottom edge is highest, then the leftmost, so a page fills from
    // the top and its used height is as small as the rects allow.
    std::optional<PackRect> insert(PackSize size) {
        std::optional<PackRect> best;
        for (const PackRect& f : free_) {
            if (f.width < size.width || f.height < size.height) continue;
            if (!best || f.y < best->y || (f.y == best->y && f.x < best->x))
                best = PackRect{f.x, f.y, size.width, size.height};
        }
        // When nothing fits, the free list stays as it was.
        if (best) place(*best);
        return best;
    }

private:
    // Every free rect that the new one touches inside must be split, not just the one it was
    // placed in. A 30 by 20 rect at the corner of an empty 100 by 100 bin leaves {30, 0, 70, 100}
    // and {0, 20, 100, 80}, which share their lower right part.
    void place(const PackRect& used) {
        std::vector<PackRect> next;
        for (const PackRect& f : free_) {
            if (!overlaps(f, used)) {
                next.push_back(f);
                continue;
            }
            // Split the free rect into up to four maximal pieces around the used one.
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.height});
            if (used.x + used.width < f.x + f.width) {
                next.push_back({used.x + used.width, f.y, f.x + f.width - used.x - used.width, f.height});
            }
            if (used.y > f.y) next.push_back({f.x, f.y, f.width, used.y - f.y});
            if (used.y + used.height < f.y + f.height) {
                next.push_back({f.x, used.y + used.height, f.width, f.y + f.height - used.y - used.height});
            }
        }
        free_.clear();
        // Splitting several free rects yields pieces that lie inside others. They offer no new
        // place and would only lengthen the list for later inserts.
        for (std::size_t i = 0; i < next.size(); ++i) {
            bool redundant = false;
            for (std::size_t j = 0; j < next.size() && !redundant; ++j) {
                if (i == j || !contains(next[j], next[i])) continue;
                // Of two identical rects keep the first only.
                redundant = !contains(next[i], next[j]) || j < i;
            }
            if (!redundant) free_.push_back(next[i]);
        }
    }

    std::vector<PackRect> free_;
};

}  // namespace

std::optional<std::vector<PackRect>> packMaxRects(const std::vector<PackSize>& sizes, int binWidth,
                                                  int binHeight) {
    MaxRectsBin bin(binWidth, binHeight);
    std::vector<PackRect> rects;
    rects.reserve(sizes.size());
    for (const PackSize& size : sizes) {
        auto placed = bin.insert(size);
        if (!placed) return std::nullopt;
        rects.push_back(*placed);
    }
    return rects;
}

std::optional<PackedBin> packIntoSmallestBin(const std::vector<PackSize>& sizes, int maxSide) {
    // Sorts indices instead of sizes, so the result can be put back into input order. The stable
    // sort keeps equal sizes in that order, which makes the outcome repeatable.
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PackSize& sa = sizes[a];
        const PackSize& sb = sizes[b];
        if (sa.height != sb.height) return sa.height > sb.height;
        return sa.width > sb.width;
    });
    std::vector<PackSize> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) sorted.push_back(sizes[i]);

    // Leaves multiples alone: with a step of 16, 16 stays 16 and 17 becomes 32.
    const auto roundUp = [](int side) { return (side + kBinStep - 1) / kBinStep * kBinStep; };
    // Starting at one step gives an empty list a 16 by 16 page, if maxSide allows it.
    int widest = kBinStep;
    for (const PackSize& s : sizes) widest = std::max(widest, s.width);
    // Every width in steps, each packed as high as the page may be and cut below its lowest rect.
    std::optional<PackedBin> best;
    for (int width = roundUp(widest); width <= maxSide; width += kBinStep) {
        auto placed = packMaxRects(sorted, width, maxSide);
        if (!placed) continue;
        int height = kBinStep;
        for (const PackRect& r : *placed) height = std::max(height, r.y + r.height);
        height = roundUp(height);
        // Can happen when maxSide is no multiple of the step: a used height of 97 under a limit of
        // 100 rounds up to 112.
        if (height > maxSide) continue;
        const long area = static_cast<long>(width) * height;
        if (best) {
            const long bestArea = static_cast<long>(best->width) * best->height;
            // 64 by 256 and 128 by 128 have equal areas, and the second wins because its sides
            // differ less. On a full tie the earlier, narrower page stays.
            if (area > bestArea ||
                (area == bestArea && std::abs(width - height) >= std::abs(best->width - best->height)))
                continue;
        }
        best = PackedBin{width, height, std::vector<PackRect>(sizes.size())};
        // Position i belongs to the i-th sorted item, which was order[i] in the input.
        for (std::size_t i = 0; i < order.size(); ++i) best->rects[order[i]] = (*placed)[i];
    }
    return best;
}

}  // namespace veltrino::tools
