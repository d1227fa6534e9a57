#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/Image.h"

namespace veltrino::tools {

struct GlyphPicture {
    char32_t id = 0;
    Image
        image;  // white with coverage in alpha, `margin` transparent pixels around the ink; empty for blanks
    int xoffset = 0;
    int yoffset = 0;
};

struct RasterisedFont {
    std::string face;
    bool bold = false;
    int lineHeight = 0;
    int base = 0;
    std::vector<GlyphPicture> glyphs;
};

// Renders each glyph with SDL_ttf at pixelSize, unhinted so it scales cleanly. Throws ToolError
// naming the file when it cannot be opened or lacks one of the glyphs.
RasterisedFont rasteriseFont(const std::filesystem::path& ttf, int pixelSize,
                             const std::vector<char32_t>& glyphs, int margin);

}  // namespace veltrino::tools
