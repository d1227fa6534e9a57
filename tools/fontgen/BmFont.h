#pragma once

#include <string>
#include <vector>

namespace veltrino::tools {

struct BmChar {
    char32_t id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;  // from the top of the line to the top of the glyph picture
    int xadvance = 0;
};

struct BmKerning {
    char32_t first = 0;
    char32_t second = 0;
    int amount = 0;
};

// One page of an AngelCode bitmap font, in pixels of the size it was rendered at.
struct BmFont {
    std::string face;
    int size = 0;
    bool bold = false;
    int padding = 0;  // transparent border inside every glyph picture, already in the offsets
    int spacing = 0;  // gap between glyph pictures on the page
    int lineHeight = 0;
    int base = 0;  // from the top of the line to the baseline
    int scaleW = 0;
    int scaleH = 0;
    std::string pageFile;
    std::vector<BmChar> chars;
    std::vector<BmKerning> kernings;
};

// The BMFont text format: info, common, page, chars, char..., kernings, kerning... lines.
std::string bmFontText(const BmFont& font);

}  // namespace veltrino::tools
