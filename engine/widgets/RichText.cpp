/*
 * Lays out styled runs once, in the constructor, into a flat list of glyphs with destination
 * rectangles, which draw paints in order. The runs become one character sequence with a font per
 * character, so a word that changes face midway is still wrapped as one word. Lines fill word by
 * word; closing a line applies the alignment, moves its glyphs to the final list and adds to the
 * height. Placed glyphs hold raw pointers to the fonts, so fonts_ has to stay as it was at layout.
 */
#include "engine/widgets/RichText.h"

#include "engine/render/Painter.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/TextMeasure.h"

#include <algorithm>

namespace veltrino::engine {
namespace {

struct StyledChar {
    char32_t c;
    const BitmapFont* font;
};

bool breaksWord(char32_t c) { return c == U' ' || c == U'\n'; }

}  // namespace

RichText::RichText(float width, const std::vector<TextRun>& runs, WidgetFonts fonts, float size,
                   std::uint32_t rgb, HAlign align)
    : width_(width), fonts_(std::move(fonts)), size_(size), color_(rgb) {
    layout(runs, align);
}

std::size_t RichText::boldGlyphCount() const {
    return static_cast<std::size_t>(
        std::count_if(glyphs_.begin(), glyphs_.end(), [this](const Placed& placed) {
            // With the same font in both slots nothing counts as bold, since the faces cannot be
            // told apart by pointer.
            return placed.font == fonts_.bold.get() && fonts_.bold != fonts_.regular;
        }));
}

void RichText::layout(const std::vector<TextRun>& runs, HAlign align) {
    const BitmapFont* regular = fonts_.regular.get();
    const BitmapFont* bold = fonts_.bold ? fonts_.bold.get() : regular;
    // Without a regular font nothing is laid out, even if a bold one is set; height and line count
    // stay 0.
    if (regular == nullptr) return;

    std::vector<StyledChar> chars;
    for (const TextRun& run : runs) {
        for (const char32_t c : decodeUtf8(run.text)) chars.push_back({c, run.bold ? bold : regular});
    }

    // Both faces share one line pitch and one baseline, so a bold word sits level with its neighbours.
    float lineHeight = 0.f;
    int base = 0;
    for (const BitmapFont* font : {regular, bold}) {
        lineHeight = std::max(lineHeight, font->lineHeight() * fontScale(*font, size_));
        base = std::max(base, font->descriptor().base);
    }

    std::vector<Placed> line;
    float pen = 0.f, top = 0.f;
    // pen is the width of the finished line. Spaces waiting before a break were never added to it,
    // so they do not skew the alignment: in a 300-wide box, a pen of 200 shifts the line by 50
    // when centred and by 100 when right-aligned.
    const auto endLine = [&] {
        const float shift = align == HAlign::Center  ? (width_ - pen) / 2.f
                            : align == HAlign::Right ? width_ - pen
                                                     : 0.f;
        for (Placed& placed : line) {
            placed.destination.x += shift;
            glyphs_.push_back(placed);
        }
        line.clear();
        pen = 0.f;
        top += lineHeight;
        ++lines_;
    };
    // Kerning counts only when the character before uses the same font and is not a space or line
    // break. A character the font lacks takes no room.
    const auto advance = [&](std::size_t i) {
        const FontGlyph* glyph = chars[i].font->glyph(chars[i].c);
        if (glyph == nullptr) return 0.f;
        float units = static_cast<float>(glyph->xAdvance);
        if (i > 0 && chars[i - 1].font == chars[i].font && !breaksWord(chars[i - 1].c)) {
            units += static_cast<float>(chars[i].font->kerning(chars[i - 1].c, chars[i].c));
        }
        return units * fontScale(*chars[i].font, size_);
    };
    const auto place = [&](std::size_t i) {
        const BitmapFont& font = *chars[i].font;
        const FontGlyph* glyph = font.glyph(chars[i].c);
        if (glyph == nullptr) return;
        const float scale = fontScale(font, size_);
        // advance(i) includes the kerning, so taking off the plain advance leaves the kerning
        // alone, which must shift the picture as well as the pen.
        const float kern = advance(i) - static_cast<float>(glyph->xAdvance) * scale;
        if (glyph->width > 0 && glyph->height > 0) {
            const float shift = static_cast<float>(base - font.descriptor().base);
            line.push_back(
                {&font, glyph,
                 Rect{pen + kern + static_cast<float>(glyph->xOffset) * scale,
                      top + (static_cast<float>(glyph->yOffset) + shift) * scale,
                      static_cast<float>(glyph->width) * scale, static_cast<float>(glyph->height) * scale}});
        }
        pen += advance(i);
    };

    // Spaces are held back until the next word is known to fit. With width 300, pen 250, a space
    // of 10 and a word of 50, the sum is 310: the word starts a new line and the space vanishes.
    // Spaces at the start of a line are dropped too.
    float pendingSpace = 0.f;
    std::size_t i = 0;
    while (i < chars.size()) {
        if (chars[i].c == U'\n') {
            endLine();
            pendingSpace = 0.f;
            ++i;
            continue;
        }
        if (chars[i].c == U' ') {
            if (pen > 0.f) pendingSpace += advance(i);
            ++i;
            continue;
        }
        std::size_t end = i;
        float wordWidth = 0.f;
        while (end < chars.size() && !breaksWord(chars[end].c)) wordWidth += advance(end++);
        if (pen > 0.f && pen + pendingSpace + wordWidth > width_) {
            endLine();
        } else {
            pen += pendingSpace;
        }
        pendingSpace = 0.f;
        for (; i < end; ++i) {
            // Only a word wider than a whole line gets here with the line full.
            if (pen > 0.f && pen + advance(i) > width_) endLine();
            place(i);
        }
    }
    // Empty text still gets one line, but a final line break adds none after it. The pen test
    // keeps a last line whose glyphs have an advance but no picture.
    if (!line.empty() || lines_ == 0 || pen > 0.f) endLine();
    height_ = top;
}

Rect RichText::boundsIn(const Matrix& toSpace) const {
    return toSpace.apply(Rect{0.f, 0.f, width_, height_});
}

void RichText::draw(Painter& painter) {
    const Color tint = Color::fromRgb(color_);
    for (const Placed& placed : glyphs_) {
        painter.drawRegion(placed.font->glyphRegion(*placed.glyph), placed.destination, tint, blendMode());
    }
}

}  // namespace veltrino::engine
