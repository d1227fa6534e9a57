/*
 * Turns UTF-8 text into placed glyph rectangles for a box. layoutText decodes the text and picks a
 * size, layoutAt splits it at newlines and has wrapParagraph cut each paragraph into lines, and
 * placeLine measures a line both while wrapping and when placing it. Measuring happens in unscaled
 * font pixels: the box is divided by the scale on the way in and the results are multiplied by it
 * on the way out.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <string>

namespace veltrino::engine {
namespace {

constexpr float kMinimumAutoSize = 4.f;

// One line in font pixels: where each glyph's pen position is, and how wide the inked part is.
struct Line {
    std::vector<std::pair<const FontGlyph*, float>> pens;
    float width = 0.f;
};

// Characters without a glyph leave `previous` alone, so kerning applies between the two glyphs
// that end up side by side.
Line placeLine(const BitmapFont& font, std::u32string_view chars) {
    Line line;
    float pen = 0.f;
    char32_t previous = 0;
    for (const char32_t c : chars) {
        const FontGlyph* glyph = font.glyph(c);
        if (glyph == nullptr) continue;
        if (previous != 0) pen += static_cast<float>(font.kerning(previous, c));
        line.pens.emplace_back(glyph, pen);
        // The width follows the furthest inked edge, not the pen, so trailing spaces without ink
        // do not shift a centred or right-aligned line. A pen at 20 with xOffset 1 and width 8
        // reaches 29.
        if (glyph->width > 0) {
            line.width = std::max(line.width, pen + static_cast<float>(glyph->xOffset + glyph->width));
        }
        pen += static_cast<float>(glyph->xAdvance);
        previous = c;
    }
    return line;
}

// Splits one paragraph into lines no wider than `maxWidth` font pixels.
void wrapParagraph(const BitmapFont& font, std::u32string_view paragraph, float maxWidth,
                   std::vector<std::u32string>& lines) {
    std::u32string current;
    std::size_t pos = 0;
    // Tells "no word yet" from "the first word was empty", so a paragraph that starts with a space
    // keeps that space.
    bool any = false;
    while (pos <= paragraph.size()) {
        const std::size_t space = paragraph.find(U' ', pos);
        const std::size_t end = space == std::u32string_view::npos ? paragraph.size() : space;
        std::u32string_view word = paragraph.substr(pos, end - pos);
        std::u32string candidate =
            current.empty() && !any ? std::u32string(word) : current + U' ' + std::u32string(word);
        // The first word is taken whatever its width, and the letter loop below cuts it. When a
        // later word does not fit, the space before it is dropped with the break.
        if (placeLine(font, candidate).width <= maxWidth || (current.empty() && !any)) {
            current = std::move(candidate);
        } else {
            lines.push_back(std::move(current));
            current = std::u32string(word);
        }
        any = true;
        // A word that alone is too wide breaks between letters, each piece at least one letter long.
        while (current.size() > 1 && placeLine(font, current).width > maxWidth) {
            // Starting at 1 makes each pass shorten `current`, even in a box narrower than a
            // letter. With room for four letters "abcdef" gives the line "abcd" and leaves "ef",
            // which the next word may still join.
            std::size_t fit = 1;
            while (fit + 1 < current.size() &&
                   placeLine(font, std::u32string_view(current).substr(0, fit + 1)).width <= maxWidth) {
                ++fit;
            }
            lines.push_back(current.substr(0, fit));
            current.erase(0, fit);
        }
        if (space == std::u32string_view::npos) break;
        pos = space + 1;
    }
    // Pushed even when empty, so a blank line between two newlines keeps its row.
    lines.push_back(std::move(current));
}

TextLayout layoutAt(const BitmapFont& font, const std::u32string& chars, float width, float height,
                    const TextFormat& format, float size, bool& fits) {
    // With a font size of 32 and a wanted size of 16 the scale is 0.5, so a box 200 wide offers
    // 400 font pixels.
    const float scale = font.size() > 0.f ? size / font.size() : 1.f;
    const float boxWidth = width / scale;
    const float boxHeight = height / scale;

    std::vector<std::u32string> texts;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = chars.find(U'\n', start);
        const std::u32string_view paragraph = std::u32string_view(chars).substr(
            start, newline == std::u32string::npos ? std::u32string::npos : newline - start);
        wrapParagraph(font, paragraph, boxWidth, texts);
        if (newline == std::u32string::npos) break;
        start = newline + 1;
    }

    TextLayout layout;
    layout.size = size;
    layout.lineCount = static_cast<int>(texts.size());
    const float lineHeight = font.lineHeight();
    const float textHeight = lineHeight * static_cast<float>(texts.size());
    float top = 0.f;
    // Goes negative for text taller than the box: 140 in a box of 100 starts at -20 and overflows
    // both ends equally, while Bottom starts at -40.
    if (format.vAlign == VAlign::Center) top = (boxHeight - textHeight) / 2.f;
    if (format.vAlign == VAlign::Bottom) top = boxHeight - textHeight;

    fits = textHeight <= boxHeight;
    Rect bounds{0.f, 0.f, -1.f, -1.f};
    for (std::size_t row = 0; row < texts.size(); ++row) {
        const Line line = placeLine(font, texts[row]);
        // After wrapping, only a single letter wider than the box can fail here. A word broken
        // between letters counts as fitting and does not make autoscale shrink the text.
        fits = fits && line.width <= boxWidth;
        float left = 0.f;
        if (format.hAlign == HAlign::Center) left = (boxWidth - line.width) / 2.f;
        if (format.hAlign == HAlign::Right) left = boxWidth - line.width;
        const float y = top + lineHeight * static_cast<float>(row);
        bounds = bounds.united(Rect{left * scale, y * scale, line.width * scale, lineHeight * scale});
        for (const auto& [glyph, pen] : line.pens) {
            if (glyph->width <= 0 || glyph->height <= 0) continue;
            layout.glyphs.push_back(PlacedGlyph{
                glyph,
                Rect{(left + pen + static_cast<float>(glyph->xOffset)) * scale,
                     (y + static_cast<float>(glyph->yOffset)) * scale,
                     static_cast<float>(glyph->width) * scale, static_cast<float>(glyph->height) * scale}});
        }
    }
    layout.textBounds = bounds.width < 0.f ? Rect{} : bounds;
    return layout;
}

}  // namespace

TextLayout layoutText(const BitmapFont& font, std::string_view text, float width, float height,
                      const TextFormat& format) {
    const std::u32string chars = decodeUtf8(text);
    float size = format.size > 0.f ? format.size : font.size();
    bool fits = false;
    TextLayout layout = layoutAt(font, chars, width, height, format, size, fits);
    // Each step wraps the text again, as a smaller size leaves room for more letters per line. At
    // the minimum the last layout is returned even if it does not fit.
    while (format.autoScale && !fits && size > kMinimumAutoSize) {
        size = std::max(kMinimumAutoSize, size - 1.f);
        layout = layoutAt(font, chars, width, height, format, size, fits);
    }
    return layout;
}

}  // namespace veltrino::engine
