/*
 * Turns picture files and bytes into textures by way of a PixelImage in main memory, and passes
 * sounds on to the sound player under their name. The pixels are freed when each call returns, so
 * the pointer given to createTexture is good only during that call.
 */
#include "engine/sdl/SdlAssetLoader.h"

#include "engine/sdl/PixelImage.h"
#include "engine/sdl/SdlSoundPlayer.h"

namespace veltrino::sdl {

std::shared_ptr<engine::Texture> SdlAssetLoader::loadTexture(const std::filesystem::path& png) {
    const PixelImage image = loadPng(png);
    return device_.createTexture(image.width, image.height, image.rgba.data());
}

std::shared_ptr<engine::Texture> SdlAssetLoader::textureFromBytes(std::span<const std::uint8_t> bytes,
                                                                  const std::string& source) {
    const PixelImage image = decodePicture(bytes, source, kMaxPictureSide);
    return device_.createTexture(image.width, image.height, image.rgba.data());
}

void SdlAssetLoader::loadSound(const std::string& name, const std::filesystem::path& wav) {
    sounds_.loadWav(name, wav);
}

}  // namespace veltrino::sdl
