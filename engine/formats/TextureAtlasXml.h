#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrino::engine {

// One SubTexture: a pixel rect in the atlas picture and, for a trimmed frame, the untrimmed frame
// relative to that rect (frameX/frameY usually zero or negative; frameWidth 0: not trimmed), the
// same convention as TextureRegion.
struct AtlasSubTexture {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;

    [[nodiscard]] bool trimmed() const { return frameWidth > 0; }
};

struct TextureAtlasXml {
    std::string imagePath;
    std::vector<AtlasSubTexture> subTextures;  // in file order

    [[nodiscard]] const AtlasSubTexture* find(std::string_view name) const;
};

// Reads `<TextureAtlas imagePath="x.png"><SubTexture name x y width height [frameX frameY frameWidth
// frameHeight]/>...`. Throws FormatError for malformed XML, another root, a missing, negative or
// non-numeric attribute, frame offsets given only in part, or a name used twice.
[[nodiscard]] TextureAtlasXml parseTextureAtlasXml(std::string_view xml);

}  // namespace veltrino::engine
