#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>

namespace veltrino::engine {

// A label in a bitmap font, laid out in a box of its own size. Bold text is a bold font.
class TextField : public DisplayObject {
public:
    TextField(float width, float height, std::string text, std::shared_ptr<const BitmapFont> font,
              float size = 0.f, std::uint32_t rgb = 0x000000);

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text);
    [[nodiscard]] const std::shared_ptr<const BitmapFont>& font() const { return font_; }
    void setFont(std::shared_ptr<const BitmapFont> font);
    // 0 means the font's own size.
    [[nodiscard]] float fontSize() const { return format_.size; }
    void setFontSize(float size);
    [[nodiscard]] std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb) { color_ = rgb; }
    [[nodiscard]] HAlign hAlign() const { return format_.hAlign; }
    void setHAlign(HAlign align);
    [[nodiscard]] VAlign vAlign() const { return format_.vAlign; }
    void setVAlign(VAlign align);
    [[nodiscard]] bool autoScale() const { return format_.autoScale; }
    void setAutoScale(bool autoScale);
    // The smallest size auto-scaling goes to (0: a few pixels).
    void setMinimumSize(float size);
    [[nodiscard]] bool wraps() const { return format_.wrap; }
    void setWrap(bool wrap);

    // The box; unlike other objects, setting the width or height resizes it rather than scaling.
    void setSize(float width, float height);
    void setWidth(float width) override;
    void setHeight(float height) override;
    [[nodiscard]] float boxWidth() const { return width_; }
    [[nodiscard]] float boxHeight() const { return height_; }

    // Where the glyphs went, in the field's own space.
    [[nodiscard]] const TextLayout& layout() const;
    [[nodiscard]] Rect textBounds() const { return layout().textBounds; }

    [[nodiscard]] Rect boundsIn(const Matrix& toSpace) const override;

protected:
    void draw(Painter& painter) override;

private:
    void invalidate() { dirty_ = true; }

    float width_, height_;
    std::string text_;
    std::shared_ptr<const BitmapFont> font_;
    TextFormat format_;
    std::uint32_t color_;
    mutable TextLayout layout_;
    mutable bool dirty_ = true;
};

}  // namespace veltrino::engine
