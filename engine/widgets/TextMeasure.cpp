/*
 * Sums glyph advances and kerning in the font's own units, then scales the total once.
 */
#include "engine/widgets/TextMeasure.h"

namespace veltrino::engine {

float fontScale(const BitmapFont& font, float size) {
    return size > 0.f && font.size() > 0.f ? size / font.size() : 1.f;
}

float advanceWidth(const BitmapFont& font, std::u32string_view text, float size) {
    float pen = 0.f;
    char32_t previous = 0;
    for (const char32_t c : text) {
        const FontGlyph* glyph = font.glyph(c);
        // `previous` is left alone here, so kerning pairs the glyphs on either side of a skipped
        // character.
        if (glyph == nullptr) continue;
        if (previous != 0) pen += static_cast<float>(font.kerning(previous, c));
        pen += static_cast<float>(glyph->xAdvance);
        previous = c;
    }
    return pen * fontScale(font, size);
}

}  // namespace veltrino::engine
