#pragma once

#include <filesystem>
#include <vector>

#include "tools/fontgen/BmFont.h"

namespace veltrino::tools {

// Pair adjustments the font's layout tables apply between any two of the glyphs, in whole pixels
// at pixelSize, zero pairs left out; sorted by first, then second. Throws ToolError naming the file.
std::vector<BmKerning> readKerning(const std::filesystem::path& ttf, int pixelSize,
                                   const std::vector<char32_t>& glyphs);

}  // namespace veltrino::tools
