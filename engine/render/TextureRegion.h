#pragma once

#include "engine/render/RenderDevice.h"

#include <memory>

namespace veltrino::engine {

// A rect of pixels inside a texture, as an atlas frame resolves to. A trimmed frame keeps the size
// it had before trimming: (frameX, frameY) is where the frame starts relative to the rect (so
// usually zero or negative) and frameWidth/frameHeight its size; frameWidth 0 means untrimmed.
struct TextureRegion {
    std::shared_ptr<Texture> texture;
    int x = 0, y = 0, width = 0, height = 0;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;

    [[nodiscard]] bool trimmed() const { return frameWidth > 0 && frameHeight > 0; }
    // The size an image of this region has by default.
    [[nodiscard]] int fullWidth() const { return trimmed() ? frameWidth : width; }
    [[nodiscard]] int fullHeight() const { return trimmed() ? frameHeight : height; }
    // Where the pixel rect sits inside the full frame.
    [[nodiscard]] int offsetX() const { return trimmed() ? -frameX : 0; }
    [[nodiscard]] int offsetY() const { return trimmed() ? -frameY : 0; }
};

}  // namespace veltrino::engine
