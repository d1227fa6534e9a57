#pragma once

#include "engine/render/RenderDevice.h"

#include <filesystem>
#include <memory>
#include <string>

namespace veltrino::engine {

// What a backend decodes for the asset store. Both throw AssetError naming the file when it is
// missing or broken, so a bad asset stops the load with its name rather than crashing later.
class AssetLoader {
public:
    virtual ~AssetLoader() = default;

    virtual std::shared_ptr<Texture> loadTexture(const std::filesystem::path& png) = 0;
    // Makes the sound playable by name through the backend's SoundPlayer.
    virtual void loadSound(const std::string& name, const std::filesystem::path& wav) = 0;
};

}  // namespace veltrino::engine
