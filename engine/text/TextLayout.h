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
    // Shrinks the size until the text fits the box (never grows it), down to `minSize` (0: a few pixels),
    // where what still does not fit is cut.
    bool autoScale = false;
    // Lines wrap at spaces to the box's width; without, each line of the text is one line, cut with an
    // ellipsis where it is wider than the box.
    bool wrap = true;
    float minSize = 0.f;
};

struct PlacedGlyph {
    const FontGlyph* glyph;
    Rect destination;  // in the box's space
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float size = 0.f;  // the size used, after any autoscale
    int lineCount = 0;
    Rect textBounds;         // around the laid out lines, in the box's space
    bool truncated = false;  // more lines than the box holds: the last one shown ends in an ellipsis
};

// Lays `text` (UTF-8) out in a width x height box: lines break at "\n" and wrap at spaces, a word wider
// than the box breaks between letters, and lines are aligned in the box. The box shows the lines it
// holds (at least one); when there are more, the last shown ends in an ellipsis where the text is cut.
// Characters the font lacks are skipped. The work grows with the text, never with its square.
[[nodiscard]] TextLayout layoutText(const BitmapFont& font, std::string_view text, float width, float height,
                                    const TextFormat& format);

}  // namespace veltrino::engine
