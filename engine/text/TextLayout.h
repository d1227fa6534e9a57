#pragma once

#include "engine/core/Rect.h"
#include "engine/text/BitmapFont.h"

#include <string_view>
#include <vector>

namespace veltrino::engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextFormat {
    float size = 0.f;  // 0: the font's own size
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    // Shrinks the size until the text fits the box (never grows it).
    bool autoScale = false;
};

struct PlacedGlyph {
    const FontGlyph* glyph;
    Rect destination;  // in the box's space
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float size = 0.f;  // the size used, after any autoscale
    int lineCount = 0;
    Rect textBounds;  // around the laid out lines, in the box's space
};

// Lays `text` (UTF-8) out in a width x height box: lines break at "\n" and wrap at spaces, a word wider
// than the box breaks between letters, and lines are aligned in the box. Text taller than the box runs
// past it rather than disappearing. Characters the font lacks are skipped.
[[nodiscard]] TextLayout layoutText(const BitmapFont& font, std::string_view text, float width, float height,
                                    const TextFormat& format);

}  // namespace veltrino::engine
