/*
 * Lays a string out in a box and draws the resulting glyphs. Setters that affect the layout only
 * mark it dirty, and layout() rebuilds it on the next read, so several changes in a row cost one
 * pass. Colour is not part of the layout; draw() applies it as a tint.
 */
#include "engine/display/TextField.h"

#include "engine/render/Painter.h"

namespace veltrino::engine {

TextField::TextField(float width, float height, std::string text, std::shared_ptr<const BitmapFont> font,
                     float size, std::uint32_t rgb)
    : width_(width), height_(height), text_(std::move(text)), font_(std::move(font)), color_(rgb) {
    format_.size = size;
}

void TextField::setText(std::string text) {
    // Setting the same text again keeps the cached layout.
    if (text == text_) return;
    text_ = std::move(text);
    invalidate();
}

void TextField::setFont(std::shared_ptr<const BitmapFont> font) {
    font_ = std::move(font);
    invalidate();
}

void TextField::setFontSize(float size) {
    format_.size = size;
    invalidate();
}

void TextField::setHAlign(HAlign align) {
    format_.hAlign = align;
    invalidate();
}

void TextField::setVAlign(VAlign align) {
    format_.vAlign = align;
    invalidate();
}

void TextField::setAutoScale(bool autoScale) {
    format_.autoScale = autoScale;
    invalidate();
}

void TextField::setMinimumSize(float size) {
    format_.minSize = size;
    invalidate();
}

void TextField::setWrap(bool wrap) {
    format_.wrap = wrap;
    invalidate();
}

void TextField::setSize(float width, float height) {
    width_ = width;
    height_ = height;
    invalidate();
}

void TextField::setWidth(float width) { setSize(width, height_); }

void TextField::setHeight(float height) { setSize(width_, height); }

// Const, but refills the mutable cache. The reference is to that cache, so its contents change
// when layout() runs again after a setter.
const TextLayout& TextField::layout() const {
    if (dirty_) {
        layout_ = font_ ? layoutText(*font_, text_, width_, height_, format_) : TextLayout{};
        dirty_ = false;
    }
    return layout_;
}

// The box counts, not the glyphs: short or empty text still has the full width_ by height_.
Rect TextField::boundsIn(const Matrix& toSpace) const {
    return toSpace.apply(Rect{0.f, 0.f, width_, height_});
}

void TextField::draw(Painter& painter) {
    if (!font_) return;
    const Color tint = Color::fromRgb(color_);
    for (const PlacedGlyph& placed : layout().glyphs) {
        painter.drawRegion(font_->glyphRegion(*placed.glyph), placed.destination, tint, blendMode());
    }
}

}  // namespace veltrino::engine
