#pragma once

#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace veltrino::engine {

// What a backend decodes for the asset store and for pictures fetched from addresses. All throw
// AssetError naming the file or source when it is missing or broken, so a bad asset stops the load
// with its name rather than crashing later.
class AssetLoader {
public:
    // Pictures from outside are refused above this many pixels on a side: a reply can claim any size.
    static constexpr int kMaxPictureSide = 2048;

    virtual ~AssetLoader() = default;

    virtual std::shared_ptr<Texture> loadTexture(const std::filesystem::path& png) = 0;
    // A PNG or JPEG held in memory; `source` (an address, say) names it in the error.
    virtual std::shared_ptr<Texture> textureFromBytes(std::span<const std::uint8_t> bytes,
                                                      const std::string& source) = 0;
    // Makes the sound playable by name through the backend's SoundPlayer.
    virtual void loadSound(const std::string& name, const std::filesystem::path& wav) = 0;
};

}  // namespace veltrino::engine
