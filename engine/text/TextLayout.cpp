#include "engine/text/TextLayout.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

namespace veltrino::engine {
namespace {

constexpr float kMinimumAutoSize = 4.f;
constexpr char32_t kEllipsis = U'\u2026';

// A row of glyphs in font pixels, grown one character at a time: where the pen is and how wide the
// inked part is. Every measure below extends one of these, so each character is measured a bounded
// number of times however long the text.
struct Pen {
    float x = 0.f;
    float width = 0.f;
    char32_t previous = 0;

    // Where the glyph of `c` goes, or null for a character the font lacks (skipped).
    const FontGlyph* add(const BitmapFont& font, char32_t c, float* at = nullptr) {
        const FontGlyph* glyph = font.glyph(c);
        if (glyph == nullptr) return nullptr;
        if (previous != 0) x += static_cast<float>(font.kerning(previous, c));
        if (at != nullptr) *at = x;
        if (glyph->width > 0) width = std::max(width, x + static_cast<float>(glyph->xOffset + glyph->width));
        x += static_cast<float>(glyph->xAdvance);
        previous = c;
        return glyph;
    }
    void add(const BitmapFont& font, std::u32string_view chars) {
        for (const char32_t c : chars) add(font, c);
    }
};

// Splits paragraphs into lines no wider than `maxWidth` font pixels, stopping once there are more than
// `maxLines`: what comes after is cut anyway.
class Wrapper {
public:
    Wrapper(const BitmapFont& font, float maxWidth, std::size_t maxLines)
        : font_(font), maxWidth_(maxWidth), maxLines_(maxLines) {}

    [[nodiscard]] bool full() const { return lines_.size() > maxLines_; }
    [[nodiscard]] const std::vector<std::u32string_view>& lines() const { return lines_; }

    void wrap(std::u32string_view paragraph) {
        text_ = paragraph;
        begin_ = end_ = 0;
        line_ = Pen{};
        std::size_t pos = 0;
        bool first = true;
        while (!full()) {
            const std::size_t space = paragraph.find(U' ', pos);
            const std::size_t end = space == std::u32string_view::npos ? paragraph.size() : space;
            if (first) {
                placeAlone(pos, end);
            } else {
                // The line so far, the spaces and the word, measured on from where the line ended.
                Pen candidate = line_;
                candidate.add(font_, paragraph.substr(end_, end - end_));
                if (candidate.width <= maxWidth_) {
                    line_ = candidate;
                    end_ = end;
                } else {
                    push();
                    placeAlone(pos, end);
                }
            }
            first = false;
            if (space == std::u32string_view::npos) break;
            pos = space + 1;
        }
        if (!full()) push();
    }

private:
    // Starts a line with the word [from, end); a word that alone is too wide breaks between letters,
    // each piece at least one letter long.
    void placeAlone(std::size_t from, std::size_t end) {
        begin_ = from;
        line_ = Pen{};
        for (std::size_t i = from; i < end && !full(); ++i) {
            Pen next = line_;
            next.add(font_, text_[i]);
            if (next.width > maxWidth_ && i > begin_) {
                end_ = i;
                push();
                begin_ = i;
                next = Pen{};
                next.add(font_, text_[i]);
            }
            line_ = next;
        }
        end_ = end;
    }

    void push() { lines_.push_back(text_.substr(begin_, end_ - begin_)); }

    const BitmapFont& font_;
    float maxWidth_;
    std::size_t maxLines_;
    std::vector<std::u32string_view> lines_;
    std::u32string_view text_;
    std::size_t begin_ = 0, end_ = 0;  // the line being filled, in text_
    Pen line_;
};

// Whether `line` fits `maxWidth`, measured no further than where it stops fitting.
bool fitsWidth(const BitmapFont& font, std::u32string_view line, float maxWidth) {
    Pen pen;
    for (const char32_t c : line) {
        pen.add(font, c);
        if (pen.width > maxWidth) return false;
    }
    return true;
}

// The longest start of `line` that, followed by an ellipsis, fits `maxWidth` (trailing spaces dropped),
// with the ellipsis. The font's ellipsis, or three full stops.
std::u32string withEllipsis(const BitmapFont& font, std::u32string_view line, float maxWidth) {
    const std::u32string ellipsis = font.glyph(kEllipsis) != nullptr ? std::u32string(1, kEllipsis) : U"...";
    Pen prefix;
    std::size_t keep = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        Pen closed = prefix;
        closed.add(font, ellipsis);
        if (closed.width > maxWidth && i > 0) break;
        if (i == 0 || line[i - 1] != U' ') keep = i;
        if (i < line.size()) prefix.add(font, line[i]);
    }
    return std::u32string(line.substr(0, keep)) + ellipsis;
}

TextLayout layoutAt(const BitmapFont& font, const std::u32string& chars, float width, float height,
                    const TextFormat& format, float size, bool& fits) {
    const float scale = font.size() > 0.f ? size / font.size() : 1.f;
    const float boxWidth = width / scale;
    const float boxHeight = height / scale;
    const float lineHeight = font.lineHeight();
    // A box lower than one line still shows one.
    const auto maxLines = static_cast<std::size_t>(
        lineHeight > 0.f ? std::max(1.f, std::floor(boxHeight / lineHeight + 1e-4f)) : 1.f);

    // Each paragraph wrapped, or one line of its own.
    std::vector<std::u32string_view> texts;
    Wrapper wrapper(font, boxWidth, maxLines);
    std::size_t start = 0;
    while (texts.size() <= maxLines && !wrapper.full()) {
        const std::size_t newline = chars.find(U'\n', start);
        const std::u32string_view paragraph = std::u32string_view(chars).substr(
            start, newline == std::u32string::npos ? std::u32string::npos : newline - start);
        if (format.wrap) {
            wrapper.wrap(paragraph);
        } else {
            texts.push_back(paragraph);
        }
        if (newline == std::u32string::npos) break;
        start = newline + 1;
    }
    if (format.wrap) texts = wrapper.lines();

    // A line too wide for the box (it does not wrap) or the last one shown of more ends in an ellipsis.
    TextLayout layout;
    std::deque<std::u32string> cutLines;
    const bool more = texts.size() > maxLines;
    if (more) texts.resize(maxLines);
    for (std::size_t row = 0; row < texts.size(); ++row) {
        if ((more && row + 1 == texts.size()) || (!format.wrap && !fitsWidth(font, texts[row], boxWidth))) {
            texts[row] = cutLines.emplace_back(withEllipsis(font, texts[row], boxWidth));
            layout.truncated = true;
        }
    }

    layout.size = size;
    layout.lineCount = static_cast<int>(texts.size());
    const float textHeight = lineHeight * static_cast<float>(texts.size());
    float top = 0.f;
    if (format.vAlign == VAlign::Center) top = (boxHeight - textHeight) / 2.f;
    if (format.vAlign == VAlign::Bottom) top = boxHeight - textHeight;

    fits = !layout.truncated && textHeight <= boxHeight;
    Rect bounds{0.f, 0.f, -1.f, -1.f};
    std::vector<std::pair<const FontGlyph*, float>> pens;
    for (std::size_t row = 0; row < texts.size(); ++row) {
        Pen line;
        pens.clear();
        for (const char32_t c : texts[row]) {
            float at = 0.f;
            if (const FontGlyph* glyph = line.add(font, c, &at)) pens.emplace_back(glyph, at);
        }
        fits = fits && line.width <= boxWidth;
        float left = 0.f;
        if (format.hAlign == HAlign::Center) left = (boxWidth - line.width) / 2.f;
        if (format.hAlign == HAlign::Right) left = boxWidth - line.width;
        const float y = top + lineHeight * static_cast<float>(row);
        bounds = bounds.united(Rect{left * scale, y * scale, line.width * scale, lineHeight * scale});
        for (const auto& [glyph, pen] : pens) {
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
    const float smallest = std::min(size, format.minSize > 0.f ? format.minSize : kMinimumAutoSize);
    while (format.autoScale && !fits && size > smallest) {
        size = std::max(smallest, size - 1.f);
        layout = layoutAt(font, chars, width, height, format, size, fits);
    }
    return layout;
}

}  // namespace veltrino::engine
