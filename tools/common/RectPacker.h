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

// Max-rects packing (bottom-left), no rotation. Places the sizes in the order given;
// returns one rect per size, or nothing when they do not all fit into the bin.
std::optional<std::vector<PackRect>> packMaxRects(const std::vector<PackSize>& sizes, int binWidth,
                                                  int binHeight);

struct PackedBin {
    int width = 0;
    int height = 0;
    std::vector<PackRect> rects;  // in the order of the input sizes
};

// Bins have sides in these steps: a page of pictures only as large as they need, since every pixel
// of it is a texture's memory in the game (renderers take any size; rounding up to powers of two
// left most pages about half empty).
inline constexpr int kBinStep = 16;

// Packs into the smallest bin (least area, then squarest) with sides in steps of kBinStep up to
// maxSide, placing large items first. Deterministic for a given input; nothing when even maxSide is
// too small.
std::optional<PackedBin> packIntoSmallestBin(const std::vector<PackSize>& sizes, int maxSide);

}  // namespace veltrino::tools
