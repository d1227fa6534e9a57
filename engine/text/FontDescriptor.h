#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltrino::engine {

// One glyph of a bitmap font, in the font's pixels: where it is on its page, where it sits relative
// to the pen (offsets from the line's top) and how far it moves the pen.
struct FontGlyph {
    char32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

// What an AngelCode BMFont text descriptor says.
struct FontDescriptor {
    std::string face;
    int size = 0;  // the size the glyphs were drawn at
    bool bold = false;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;      // page size in pixels
    std::vector<std::string> pages;  // page file names by page id
    std::map<char32_t, FontGlyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, int> kernings;
};

// Reads the text form of a descriptor (info, common, page, char and kerning lines; others are
// skipped). Throws AssetError naming `source` and the line for anything it cannot trust: a missing
// info or common line, a bad number, a glyph off its page, a page id out of range, a page file that is
// not a plain relative path inside the font's folder.
FontDescriptor parseFontDescriptor(std::string_view text, const std::string& source);

}  // namespace veltrino::engine
