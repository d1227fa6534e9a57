#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/text/TextLayout.h"
#include "engine/widgets/DialogMarkup.h"
#include "engine/widgets/WidgetStyle.h"

#include <cstdint>
#include <vector>

namespace veltrino::engine {

// A paragraph mixing the regular and the bold face, wrapped to a width at spaces (a word wider than
// the line breaks between letters); its height follows the text.
class RichText : public DisplayObject {
public:
    RichText(float width, const std::vector<TextRun>& runs, WidgetFonts fonts, float size,
             std::uint32_t rgb = 0x000000, HAlign align = HAlign::Left);

    [[nodiscard]] float textHeight() const { return height_; }
    [[nodiscard]] int lineCount() const { return lines_; }
    // How many glyphs are drawn in the bold face (what tests look at).
    [[nodiscard]] std::size_t boldGlyphCount() const;

    [[nodiscard]] Rect boundsIn(const Matrix& toSpace) const override;

protected:
    void draw(Painter& painter) override;

private:
    struct Placed {
        const BitmapFont* font;
        const FontGlyph* glyph;
        Rect destination;
    };
    void layout(const std::vector<TextRun>& runs, HAlign align);

    float width_;
    WidgetFonts fonts_;
    float size_;
    std::uint32_t color_;
    std::vector<Placed> glyphs_;
    float height_ = 0.f;
    int lines_ = 0;
};

}  // namespace veltrino::engine
