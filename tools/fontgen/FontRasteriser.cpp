/*
 * Draws each requested glyph with SDL_ttf into its own picture, cut to the ink plus a margin, and
 * records where that picture sits relative to the pen and the top of the line. The line metrics
 * are read once, then each rendered surface is converted to RGBA and cropped. Small owning types
 * release the library, the font and the surfaces even when a ToolError leaves early. Results keep
 * the order of the glyphs passed in.
 */
#include "tools/fontgen/FontRasteriser.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "tools/common/ToolError.h"
#include "tools/fontgen/GlyphSet.h"

namespace veltrino::tools {
namespace {

// Must outlive the font: locals are destroyed in reverse order, so declaring it first closes the
// font before TTF_Quit runs. A copy would quit the library a second time, so copying is off.
struct TtfLibrary {
    TtfLibrary() {
        if (TTF_Init() != 0) throw ToolError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    ~TtfLibrary() { TTF_Quit(); }
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
};

struct FontClose {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Crops the rendered line to its ink and adds the margin; `ink` gets the crop's top-left corner.
Image cropToInk(const SDL_Surface& rgba, int margin, SDL_Point& ink) {
    // The bounds start inverted, so the first pixel with ink sets all four, and right stays -1
    // when there is none.
    int left = rgba.w, right = -1, top = rgba.h, bottom = -1;
    const auto* rows = static_cast<const std::uint8_t*>(rgba.pixels);
    for (int y = 0; y < rgba.h; ++y) {
        for (int x = 0; x < rgba.w; ++x) {
            // In RGBA32 the fourth byte of a pixel is alpha. Rows are pitch bytes apart, which can
            // be more than 4 * w.
            if (rows[static_cast<std::ptrdiff_t>(y) * rgba.pitch + x * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Without ink the corner is left untouched, and the empty image tells the caller that the
    // glyph is blank.
    if (right < 0) return {};
    ink = {left, top};
    // Ink in columns 3 to 12 with a margin of 2 gives 12 - 3 + 1 + 4 = 14 columns.
    Image image(right - left + 1 + 2 * margin, bottom - top + 1 + 2 * margin);
    for (int y = top; y <= bottom; ++y) {
        std::memcpy(image.pixel(margin, y - top + margin),
                    rows + static_cast<std::ptrdiff_t>(y) * rgba.pitch + left * 4,
                    static_cast<std::size_t>(right - left + 1) * 4);
    }
    return image;
}

}  // namespace

RasterisedFont rasteriseFont(const std::filesystem::path& ttf, int pixelSize,
                             const std::vector<char32_t>& glyphs, int margin) {
    TtfLibrary library;
    std::unique_ptr<TTF_Font, FontClose> font(TTF_OpenFont(ttf.c_str(), pixelSize));
    if (!font) throw ToolError(ttf.string() + ": cannot open font: " + TTF_GetError());
    TTF_SetFontHinting(font.get(), TTF_HINTING_NONE);

    RasterisedFont result;
    const char* family = TTF_FontFaceFamilyName(font.get());
    const char* style = TTF_FontFaceStyleName(font.get());
    result.face = family ? family : ttf.stem().string();
    result.bold = style && std::strstr(style, "Bold") != nullptr;
    result.lineHeight = TTF_FontLineSkip(font.get());
    result.base = TTF_FontAscent(font.get());

    for (char32_t c : glyphs) {
        if (!TTF_GlyphIsProvided32(font.get(), c))
            throw ToolError(ttf.string() + ": no glyph for " + codepointName(c));
        int minx = 0, maxx = 0, miny = 0, maxy = 0;
        if (TTF_GlyphMetrics32(font.get(), c, &minx, &maxx, &miny, &maxy, nullptr) != 0) {
            throw ToolError(ttf.string() + ": no metrics for " + codepointName(c) + ": " + TTF_GetError());
        }
        GlyphPicture glyph{c, {}, 0, 0};
        SurfacePtr line(TTF_RenderGlyph32_Blended(font.get(), c, SDL_Color{255, 255, 255, 255}));
        // A missing surface is accepted for a glyph without width; it is an error when the metrics
        // promise ink.
        if (!line && maxx > minx) {
            throw ToolError(ttf.string() + ": cannot render " + codepointName(c) + ": " + TTF_GetError());
        }
        if (line) {
            SurfacePtr rgba(SDL_ConvertSurfaceFormat(line.get(), SDL_PIXELFORMAT_RGBA32, 0));
            if (!rgba) throw ToolError(std::string("cannot convert glyph surface: ") + SDL_GetError());
            SDL_Point ink{0, 0};
            glyph.image = cropToInk(*rgba, margin, ink);
            if (glyph.image.width == 0) {
                // A blank stays in the result with zero offsets, so that it still gets a char
                // entry and an advance.
                result.glyphs.push_back(std::move(glyph));
                continue;
            }
            // SDL_ttf draws the pen origin at x = -minx when the glyph reaches left of it, at 0 otherwise;
            // the line's top is `base` above the baseline.
            const int penX = std::max(0, -minx);
            // With minx -3, ink at column 0 and a margin of 2 this is 0 - 3 - 2 = -5: the picture
            // starts 5 pixels left of the pen.
            glyph.xoffset = ink.x - penX - margin;
            glyph.yoffset = ink.y - margin;
        }
        result.glyphs.push_back(std::move(glyph));
    }
    return result;
}

}  // namespace veltrino::tools
