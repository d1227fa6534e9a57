/*
 * Moves pictures between files, memory, the renderer and tightly packed RGBA pixels. Both loading
 * paths decode into an SDL surface and end in toPixels, which brings any layout to that one form;
 * the path for bytes in memory also holds the picture to a size limit before and after decoding.
 * Saving and reading back the renderer use the pixel vector directly, with rows of width * 4
 * bytes. Loading fails with AssetError, the other two with std::runtime_error.
 */
#include "engine/sdl/PixelImage.h"

#include "engine/assets/AssetError.h"
#include "engine/sdl/PictureSize.h"
#include "engine/sdl/SurfacePtr.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace veltrino::sdl {

namespace {

// Straight RGBA copied out of whatever layout the decoder produced.
PixelImage toPixels(const SurfacePtr& loaded, const std::string& name) {
    // RGBA32 names the byte order R, G, B, A in memory on little- and big-endian machines alike,
    // which is what PixelImage promises.
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw engine::AssetError(name, std::string("cannot convert to RGBA: ") + SDL_GetError());

    PixelImage image{rgba->w, rgba->h, {}};
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        // Row by row, because a surface's rows lie pitch bytes apart and may end in padding. At 3
        // pixels wide a row is 12 bytes; with a pitch of 16, row 2 is read from byte 32 and
        // written to byte 24.
        std::memcpy(
            image.rgba.data() + row * static_cast<std::size_t>(y),
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            row);
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

}  // namespace

// SDL_image works out the format itself, so despite the name this takes any kind of picture it was
// built to read.
PixelImage loadPng(const std::filesystem::path& file) {
    const SurfacePtr loaded(IMG_Load(file.c_str()));
    if (!loaded)
        throw engine::AssetError(file.string(), std::string("not a readable picture: ") + IMG_GetError());
    return toPixels(loaded, file.string());
}

PixelImage decodePicture(std::span<const std::uint8_t> bytes, const std::string& source, int maxSide) {
    const std::optional<PictureSize> size = readPictureSize(bytes);
    if (!size) throw engine::AssetError(source, "not a PNG or JPEG picture");
    // Each side is judged alone, and the limit itself is allowed: with maxSide 2048, 2048x2048
    // passes and 2049x10 does not.
    if (size->width > maxSide || size->height > maxSide) {
        throw engine::AssetError(source, "picture of " + std::to_string(size->width) + "x" +
                                             std::to_string(size->height) + " is larger than " +
                                             std::to_string(maxSide) + "x" + std::to_string(maxSide));
    }
    // SDL takes the length as an int, so a larger count would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw engine::AssetError(source, "too many bytes for a picture");
    }
    // The stream reads from `bytes` without copying them, so they must stay in place until
    // decoding ends. The 1 passed to the decoder hands it the stream to close, on failure too, so
    // no path below frees it.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) throw engine::AssetError(source, std::string("cannot read: ") + SDL_GetError());
    // Only the decoder of the format the header named, so the size judged above is the size decoded.
    const SurfacePtr loaded(IMG_LoadTyped_RW(stream, 1, size->format == PictureFormat::Png ? "PNG" : "JPG"));
    if (!loaded) throw engine::AssetError(source, std::string("broken picture: ") + IMG_GetError());
    // The header reader and the decoder are separate code, so the limit is checked again on what
    // was really decoded.
    if (loaded->w > maxSide || loaded->h > maxSide) {
        throw engine::AssetError(source, "decoded larger than its header claims");
    }
    return toPixels(loaded, source);
}

void savePng(const PixelImage& image, const std::filesystem::path& file) {
    // SDL only reads through this pointer.
    auto* pixels = const_cast<std::uint8_t*>(image.rgba.data());
    // The surface borrows the pixels and does not free them; `image` keeps ownership and outlives
    // it.
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32,
                                                                image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
    }
}

PixelImage readPixels(SDL_Renderer* renderer) {
    PixelImage image;
    if (SDL_GetRendererOutputSize(renderer, &image.width, &image.height) != 0) {
        throw std::runtime_error(std::string("SDL_GetRendererOutputSize: ") + SDL_GetError());
    }
    // Sized before the read, because SDL writes straight into this memory: 1280x720 needs 3686400
    // bytes.
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) !=
        0) {
        throw std::runtime_error(std::string("SDL_RenderReadPixels: ") + SDL_GetError());
    }
    // A software surface does not keep alpha at 255 after blending; the output is always opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace veltrino::sdl
