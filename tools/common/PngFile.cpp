/*
 * Moves pictures between PNG files and the Image type through SDL surfaces. Loading converts to
 * one fixed byte order and copies the pixels out; saving wraps the existing pixels without
 * copying. Owning pointers free the surfaces even when an error is thrown.
 */
#include "tools/common/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <memory>

#include "tools/common/ToolError.h"

namespace veltrino::tools {
namespace {

// Lets unique_ptr release a surface through SDL, which allocated it.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

Image loadPng(const std::filesystem::path& path) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) throw ToolError(path.string() + ": cannot read PNG: " + IMG_GetError());
    // A PNG may load as palette, grey or RGB. After conversion the bytes are in R, G, B, A order,
    // which the row copy below relies on.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw ToolError(path.string() + ": cannot convert to RGBA: " + SDL_GetError());
    Image image(rgba->w, rgba->h);
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < image.height; ++y) {
        // Copied row by row because SDL may pad its rows, while Image stores them without gaps.
        std::memcpy(image.pixel(0, y), rows + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(image.width) * 4);
    }
    return image;
}

void savePng(const Image& image, const std::filesystem::path& path) {
    // SDL only reads through the pointer here; the surface never outlives this call.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()),
                                                          image.width, image.height, 32, image.width * 4,
                                                          SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw ToolError(path.string() + ": cannot wrap pixels: " + SDL_GetError());
    // IMG_SavePNG signals failure by its return value, so it is checked here to turn a failed
    // write into an exception.
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        throw ToolError(path.string() + ": cannot write PNG: " + IMG_GetError());
    }
}

}  // namespace veltrino::tools
