/*
 * Loads assets for tests without decoding pixels or sound. Both picture paths end in
 * blankTexture(), which takes the size from the bytes and asks the device for an empty texture.
 * Failures are thrown as AssetError naming the source.
 */
#include "tests/support/scenario/HeadlessAssetLoader.h"

#include "engine/assets/AssetError.h"
#include "engine/sdl/PictureSize.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace veltrino::support {

std::shared_ptr<engine::Texture> HeadlessAssetLoader::loadTexture(const std::filesystem::path& png) {
    std::ifstream in(png, std::ios::binary);
    if (!in) throw engine::AssetError(png.string(), "cannot be read");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // With the largest int as limit, a picture from a file is never refused for its size, unlike
    // one from bytes.
    return blankTexture(bytes, png.string(), std::numeric_limits<int>::max());
}

std::shared_ptr<engine::Texture> HeadlessAssetLoader::textureFromBytes(std::span<const std::uint8_t> bytes,
                                                                       const std::string& source) {
    return blankTexture(bytes, source, kMaxPictureSide);
}

std::shared_ptr<engine::Texture> HeadlessAssetLoader::blankTexture(std::span<const std::uint8_t> bytes,
                                                                   const std::string& source,
                                                                   int largestSide) {
    const auto size = sdl::readPictureSize(bytes);
    if (!size || size->width <= 0 || size->height <= 0) throw engine::AssetError(source, "not a picture");
    // Tested before the buffer is made, so an oversized claim costs no memory.
    if (size->width > largestSide || size->height > largestSide) {
        throw engine::AssetError(source, "picture too large");
    }
    // Four zero bytes per pixel: 64 by 32 takes 8192. The cast comes first so that the product is
    // not worked out in int.
    const std::vector<std::uint8_t> blank(static_cast<std::size_t>(size->width) * size->height * 4);
    return device_.createTexture(size->width, size->height, blank.data());
}

void HeadlessAssetLoader::loadSound(const std::string& name, const std::filesystem::path& wav) {
    // Only the file's presence is checked; its contents are not read.
    if (!std::filesystem::is_regular_file(wav)) throw engine::AssetError(wav.string(), "no such sound file");
    addSound_(name);
}

}  // namespace veltrino::support
