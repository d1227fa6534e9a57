/*
 * Turns a BmFont into text line by line, taking its numbers as they stand. The counts come from
 * the sizes of the vectors, so they match the lines that follow them. The face and page file names
 * pass through a check first, because they are written between quotes.
 */
#include "tools/fontgen/BmFont.h"

#include <sstream>

#include "tools/common/ToolError.h"

namespace veltrino::tools {
namespace {

// Quotes are not escaped in this output, so one inside a name would end the value early; such a
// name is rejected.
std::string quoted(const std::string& text) {
    if (text.find('"') != std::string::npos) throw ToolError("font text \"" + text + "\" contains a quote");
    return '"' + text + '"';
}

}  // namespace

std::string bmFontText(const BmFont& font) {
    std::ostringstream out;
    const int p = font.padding;
    out << "info face=" << quoted(font.face) << " size=" << font.size << " bold=" << (font.bold ? 1 : 0)
        << " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=" << p << ',' << p << ',' << p
        << ',' << p << " spacing=" << font.spacing << ',' << font.spacing << '\n';
    out << "common lineHeight=" << font.lineHeight << " base=" << font.base << " scaleW=" << font.scaleW
        << " scaleH=" << font.scaleH << " pages=1 packed=0\n";
    out << "page id=0 file=" << quoted(font.pageFile) << '\n';
    out << "chars count=" << font.chars.size() << '\n';
    for (const BmChar& c : font.chars) {
        // The cast makes the stream print the code point as a number, 65 for the letter A.
        out << "char id=" << static_cast<std::uint32_t>(c.id) << " x=" << c.x << " y=" << c.y
            << " width=" << c.width << " height=" << c.height << " xoffset=" << c.xoffset
            << " yoffset=" << c.yoffset << " xadvance=" << c.xadvance << " page=0 chnl=15\n";
    }
    out << "kernings count=" << font.kernings.size() << '\n';
    for (const BmKerning& k : font.kernings) {
        out << "kerning first=" << static_cast<std::uint32_t>(k.first)
            << " second=" << static_cast<std::uint32_t>(k.second) << " amount=" << k.amount << '\n';
    }
    return out.str();
}

}  // namespace veltrino::tools
