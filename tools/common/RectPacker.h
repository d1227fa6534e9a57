#pragma once

#include <optional>
#include <vector>

namespace veltrino::tools {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Max-rects packing (best short side fit), no rotation. Places the sizes in the order given;
// returns one rect per size, or nothing when they do not all fit into the bin.
std::optional<std::vector<PackRect>> packMaxRects(const std::vector<PackSize>& sizes, int binWidth,
                                                  int binHeight);

struct PackedBin {
    int width = 0;
    int height = 0;
    std::vector<PackRect> rects;  // in the order of the input sizes
};

// Packs into the smallest power-of-two bin (least area, then squarest) with sides up to maxSide,
// placing large items first. Deterministic for a given input; nothing when even maxSide is too small.
std::optional<PackedBin> packIntoSmallestBin(const std::vector<PackSize>& sizes, int maxSide);

}  // namespace veltrino::tools
