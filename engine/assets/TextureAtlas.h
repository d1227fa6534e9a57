#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrino::engine {

// One SubTexture of an atlas: a pixel rect in the atlas picture, and where that rect sits in the
// untrimmed frame (frameWidth 0: the frame is the rect itself).
struct AtlasFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

struct TextureAtlas {
    std::string imagePath;
    std::vector<AtlasFrame> frames;
};

// Reads `<TextureAtlas imagePath="..."><SubTexture name x y width height [frameX ...]/>`.
// Throws AssetError naming `source` for malformed XML, a missing attribute or a negative size.
TextureAtlas parseTextureAtlas(std::string_view xml, const std::string& source);

}  // namespace veltrino::engine
