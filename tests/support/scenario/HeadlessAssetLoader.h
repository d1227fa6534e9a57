#pragma once

#include "engine/assets/AssetLoader.h"

#include <functional>
#include <string>

namespace veltrino::support {

// The game's real asset files on a device without pixels: every picture becomes a texture of the
// size its header claims, so frames, fonts and layout come out as in the program; sounds become
// names the sound player knows.
class HeadlessAssetLoader final : public engine::AssetLoader {
public:
    // `addSound` makes a name playable on the scenario's sound player.
    HeadlessAssetLoader(engine::RenderDevice& device, std::function<void(std::string)> addSound)
        : device_(device), addSound_(std::move(addSound)) {}

    std::shared_ptr<engine::Texture> loadTexture(const std::filesystem::path& png) override;
    std::shared_ptr<engine::Texture> textureFromBytes(std::span<const std::uint8_t> bytes,
                                                      const std::string& source) override;
    void loadSound(const std::string& name, const std::filesystem::path& wav) override;

private:
    std::shared_ptr<engine::Texture> blankTexture(std::span<const std::uint8_t> bytes,
                                                  const std::string& source, int largestSide);

    engine::RenderDevice& device_;
    std::function<void(std::string)> addSound_;
};

}  // namespace veltrino::support
