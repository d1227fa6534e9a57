#pragma once

#include "engine/render/TextureRegion.h"
#include "engine/text/FontDescriptor.h"

#include <string>
#include <vector>

namespace veltrino::engine {

// A descriptor with its page pictures: what labels draw with.
class BitmapFont {
public:
    // One region per page of the descriptor, each of the descriptor's page size (a whole picture or an
    // atlas frame). Throws AssetError naming `source` when the pages do not match.
    BitmapFont(FontDescriptor descriptor, std::vector<TextureRegion> pages, const std::string& source);

    [[nodiscard]] const FontDescriptor& descriptor() const { return descriptor_; }
    [[nodiscard]] float size() const { return static_cast<float>(descriptor_.size); }
    [[nodiscard]] float lineHeight() const { return static_cast<float>(descriptor_.lineHeight); }
    // Null for a character the font does not have.
    [[nodiscard]] const FontGlyph* glyph(char32_t id) const;
    [[nodiscard]] int kerning(char32_t first, char32_t second) const;
    // The picture of a glyph: a sub-rect of its page.
    [[nodiscard]] TextureRegion glyphRegion(const FontGlyph& glyph) const;

private:
    FontDescriptor descriptor_;
    std::vector<TextureRegion> pages_;
};

}  // namespace veltrino::engine
