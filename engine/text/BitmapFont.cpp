/*
 * Joins a parsed font descriptor to its page pictures and answers glyph, kerning and picture
 * lookups. The constructor checks the pages once, so the lookups do no checks of their own.
 */
#include "engine/text/BitmapFont.h"

#include "engine/assets/AssetError.h"

namespace veltrino::engine {

BitmapFont::BitmapFont(FontDescriptor descriptor, std::vector<TextureRegion> pages, const std::string& source)
    : descriptor_(std::move(descriptor)), pages_(std::move(pages)) {
    if (pages_.size() != descriptor_.pages.size()) {
        throw AssetError(source, "has " + std::to_string(descriptor_.pages.size()) + " pages but " +
                                     std::to_string(pages_.size()) + " pictures were given");
    }
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const TextureRegion& page = pages_[i];
        // Larger pages are accepted; smaller ones would let glyph rects reach past the picture.
        if (!page.texture || page.width < descriptor_.scaleW || page.height < descriptor_.scaleH) {
            throw AssetError(source, "page " + descriptor_.pages[i] + " is smaller than " +
                                         std::to_string(descriptor_.scaleW) + "x" +
                                         std::to_string(descriptor_.scaleH));
        }
    }
}

// The pointer leads into this font's descriptor and must not outlive it.
const FontGlyph* BitmapFont::glyph(char32_t id) const {
    const auto found = descriptor_.glyphs.find(id);
    return found == descriptor_.glyphs.end() ? nullptr : &found->second;
}

// The pair is ordered, and an unlisted pair needs no adjustment.
int BitmapFont::kerning(char32_t first, char32_t second) const {
    const auto found = descriptor_.kernings.find({first, second});
    return found == descriptor_.kernings.end() ? 0 : found->second;
}

// Expects a glyph of this font, since its page number is used unchecked. A glyph at 10,20 on a
// page placed at 100,200 in an atlas lies at 110,220.
TextureRegion BitmapFont::glyphRegion(const FontGlyph& glyph) const {
    const TextureRegion& page = pages_[static_cast<std::size_t>(glyph.page)];
    return TextureRegion{page.texture, page.x + glyph.x, page.y + glyph.y, glyph.width, glyph.height};
}

}  // namespace veltrino::engine
