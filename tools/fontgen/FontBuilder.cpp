/*
 * Joins two readings of the same TTF into one font page: pictures, offsets and line metrics come
 * from the rasteriser, advances and kerning from the layout reader. Pictures with ink go through
 * the atlas, and each glyph finds its place on the page again by a name made from its code point.
 * Blank glyphs skip the atlas but still get a char entry.
 */
#include "tools/fontgen/FontBuilder.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "tools/common/AtlasBuilder.h"
#include "tools/common/ToolError.h"
#include "tools/fontgen/FontRasteriser.h"
#include "tools/fontgen/GlyphSet.h"
#include "tools/fontgen/LayoutReader.h"

namespace veltrino::tools {
namespace {

// The atlas entries and the later lookup must build this key the same way; é gives U+0000E9.
std::string frameName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%06X", static_cast<unsigned>(c));
    return name;
}

}  // namespace

BitmapFontPage buildBitmapFont(const std::filesystem::path& ttf, const std::string& pageFile,
                               const FontBuildOptions& options) {
    const std::vector<char32_t> glyphSet = gameGlyphSet();
    RasterisedFont raster = rasteriseFont(ttf, options.pixelSize, glyphSet, options.margin);
    LayoutMetrics layout = readLayout(ttf, options.pixelSize, glyphSet);

    std::vector<AtlasEntry> entries;
    for (const GlyphPicture& glyph : raster.glyphs) {
        if (glyph.image.width > 0) entries.push_back({frameName(glyph.id), glyph.image});
    }
    Atlas atlas;
    try {
        atlas = buildAtlas(entries, AtlasOptions{options.spacing, 0, options.maxPageSide});
    } catch (const ToolError& e) {
        // The atlas call is not given the font's path, so it is added to the message here.
        throw ToolError(ttf.string() + ": " + e.what());
    }
    std::map<std::string, const AtlasFrame*> frames;
    // The pointers refer into atlas.frames, which must not change until the chars are filled.
    for (const AtlasFrame& frame : atlas.frames) frames[frame.name] = &frame;

    BitmapFontPage result;
    BmFont& font = result.font;
    font.face = raster.face;
    font.size = options.pixelSize;
    font.bold = raster.bold;
    font.padding = options.margin;
    font.spacing = options.spacing;
    font.lineHeight = raster.lineHeight;
    font.base = raster.base;
    font.scaleW = atlas.page.width;
    font.scaleH = atlas.page.height;
    font.pageFile = pageFile;
    for (const GlyphPicture& glyph : raster.glyphs) {
        // Both readers got the same glyph set, so at() finds an advance for each glyph. A blank
        // keeps its zero rectangle and just moves the pen.
        BmChar c{glyph.id, 0, 0, 0, 0, glyph.xoffset, glyph.yoffset, layout.advances.at(glyph.id)};
        if (auto it = frames.find(frameName(glyph.id)); it != frames.end()) {
            c.x = it->second->x;
            c.y = it->second->y;
            c.width = it->second->width;
            c.height = it->second->height;
        }
        font.chars.push_back(c);
    }
    // The glyph set is not in code point order: it lists × (U+00D7) before À (U+00C0).
    std::sort(font.chars.begin(), font.chars.end(),
              [](const BmChar& a, const BmChar& b) { return a.id < b.id; });
    font.kernings = std::move(layout.kernings);
    result.page = std::move(atlas.page);
    return result;
}

}  // namespace veltrino::tools
