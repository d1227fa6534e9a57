#pragma once

#include "engine/assets/AssetLoader.h"

namespace veltrino::sdl {

class SdlSoundPlayer;

// PNG files and PNG or JPEG bytes become textures of the render device (decoded by SDL_image); WAV
// files become mixer chunks.
class SdlAssetLoader final : public engine::AssetLoader {
public:
    SdlAssetLoader(engine::RenderDevice& device, SdlSoundPlayer& sounds) : device_(device), sounds_(sounds) {}

    std::shared_ptr<engine::Texture> loadTexture(const std::filesystem::path& png) override;
    std::shared_ptr<engine::Texture> textureFromBytes(std::span<const std::uint8_t> bytes,
                                                      const std::string& source) override;
    void loadSound(const std::string& name, const std::filesystem::path& wav) override;

private:
    engine::RenderDevice& device_;
    SdlSoundPlayer& sounds_;
};

}  // namespace veltrino::sdl
