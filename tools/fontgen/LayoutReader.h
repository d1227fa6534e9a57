#pragma once

#include <filesystem>
#include <map>
#include <vector>

#include "tools/fontgen/BmFont.h"

namespace veltrino::tools {

// How the font's own layout tables space the glyphs, in whole pixels at pixelSize.
struct LayoutMetrics {
    std::map<char32_t, int> advances;
    std::vector<BmKerning> kernings;  // zero pairs left out; sorted by first, then second
};

// Rounds each advance once from the exact design value (the rasteriser's advances are rounded up,
// which drifts a line of text wider). Throws ToolError naming the file.
LayoutMetrics readLayout(const std::filesystem::path& ttf, int pixelSize,
                         const std::vector<char32_t>& glyphs);

}  // namespace veltrino::tools
