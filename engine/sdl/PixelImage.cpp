#include "engine/sdl/PixelImage.h"

#include "engine/assets/AssetError.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace veltrino::sdl {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

PixelImage loadPng(const std::filesystem::path& file) {
    const SurfacePtr loaded(IMG_Load(file.c_str()));
    if (!loaded)
        throw engine::AssetError(file.string(), std::string("not a readable picture: ") + IMG_GetError());
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba)
        throw engine::AssetError(file.string(), std::string("cannot convert to RGBA: ") + SDL_GetError());

    PixelImage image{rgba->w, rgba->h, {}};
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            image.rgba.data() + row * static_cast<std::size_t>(y),
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            row);
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

void savePng(const PixelImage& image, const std::filesystem::path& file) {
    // SDL only reads through this pointer.
    auto* pixels = const_cast<std::uint8_t*>(image.rgba.data());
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
