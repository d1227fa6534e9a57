/*
 * Places rectangles into a bin without rotating them, by tracking the maximal free rectangles that
 * remain. packIntoSmallestBin sorts the sizes, tries power-of-two bins from small to large and
 * hands each candidate to packMaxRects, which inserts the sizes one after another into a new
 * MaxRectsBin. The first bin that takes them all wins, and its rects are returned in the caller's
 * order. The method is greedy, so an empty result means that no placement was found, not that none
 * exists.
 */
#include "tools/common/RectPacker.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace veltrino::tools {
namespace {

// Equal rects contain each other, which the pruning in place() has to handle separately.
bool contains(const PackRect& outer, const PackRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool overlaps(const PackRect& a, const PackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The free rects may overlap one another, but none overlaps a placed rect. Together they cover the
// remaining space, so a size fits exactly when one of them can hold it.
class MaxRectsBin {
public:
    MaxRectsBin(int width, int height) { free_.push_back({0, 0, width, height}); }

    // Picks the free rect with the smallest leftover on its tighter side, then on the other side.
    // After 40x40 in a 64x64 bin, a 20x20 finds 24x64 and 64x24 free; both leave 4 and 44, so the
    // earlier one is kept.
    std::optional<PackRect> insert(PackSize size) {
        std::optional<PackRect> best;
        int bestShort = std::numeric_limits<int>::max();
        int bestLong = std::numeric_limits<int>::max();
        for (const PackRect& f : free_) {
            if (f.width < size.width || f.height < size.height) continue;
            const int leftoverW = f.width - size.width;
            const int leftoverH = f.height - size.height;
            const int shortSide = std::min(leftoverW, leftoverH);
            const int longSide = std::max(leftoverW, leftoverH);
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                best = PackRect{f.x, f.y, size.width, size.height};
                bestShort = shortSide;
                bestLong = longSide;
            }
        }
        // The free list changes after the search is over, since place() rebuilds the list the loop
        // iterates.
        if (best) place(*best);
        return best;
    }

private:
    // Cuts the used area out of each free rect it touches. For 40x40 at the corner of 64x64 this
    // leaves 24x64 on the right and 64x24 below, which share a 24x24 corner.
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
        for (std::size_t i = 0; i < next.size(); ++i) {
            bool redundant = false;
            for (std::size_t j = 0; j < next.size() && !redundant; ++j) {
                // A rect inside another offers no position the larger one lacks; dropping it keeps
                // the list from growing with useless pieces.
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
        // One size that does not fit ends the attempt, and the partial placement is discarded.
        if (!placed) return std::nullopt;
        rects.push_back(*placed);
    }
    return rects;
}

std::optional<PackedBin> packIntoSmallestBin(const std::vector<PackSize>& sizes, int maxSide) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Tall pieces go first, then wide ones, because small ones can fill the gaps left later.
    // Indices are sorted instead of sizes so the result can be mapped back, and the stable sort
    // keeps equal sizes in input order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PackSize& sa = sizes[a];
        const PackSize& sb = sizes[b];
        if (sa.height != sb.height) return sa.height > sb.height;
        return sa.width > sb.width;
    });
    std::vector<PackSize> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) sorted.push_back(sizes[i]);

    std::vector<PackSize> bins;
    // Sides double from 16, so a maxSide of 100 allows up to 64, and a maxSide below 16 gives no
    // candidates at all.
    for (int w = 16; w <= maxSide; w *= 2) {
        for (int h = 16; h <= maxSide; h *= 2) bins.push_back({w, h});
    }
    // Of equal areas the squarer bin comes first: 32x32 before 16x64. For 32x64 and 64x32 both
    // keys tie, and the stable sort keeps the narrower one in front.
    std::stable_sort(bins.begin(), bins.end(), [](const PackSize& a, const PackSize& b) {
        const long areaA = static_cast<long>(a.width) * a.height;
        const long areaB = static_cast<long>(b.width) * b.height;
        if (areaA != areaB) return areaA < areaB;
        return std::abs(a.width - a.height) < std::abs(b.width - b.height);
    });

    long needed = 0;
    for (const PackSize& s : sizes) needed += static_cast<long>(s.width) * s.height;
    for (const PackSize& bin : bins) {
        // A bin smaller than the summed area cannot work, so it is skipped without running the
        // packer. With no sizes the sum is 0, and the first bin, 16x16, is returned empty.
        if (static_cast<long>(bin.width) * bin.height < needed) continue;
        auto placed = packMaxRects(sorted, bin.width, bin.height);
        if (!placed) continue;
        PackedBin result{bin.width, bin.height, std::vector<PackRect>(sizes.size())};
        // Undoes the sort. For sizes 10x10 and 10x30 the order is 1, 0, so the first placed rect
        // goes back to index 1.
        for (std::size_t i = 0; i < order.size(); ++i) result.rects[order[i]] = (*placed)[i];
        return result;
    }
    return std::nullopt;
}

}  // namespace veltrino::tools
