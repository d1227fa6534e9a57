#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct SDL_Renderer;

namespace veltrino::sdl {

// Straight RGBA8 pixels, row-major, no padding.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    [[nodiscard]] const std::uint8_t* at(int x, int y) const {
        return rgba.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   4;
    }
};

// Throws AssetError naming the file when it is missing or not a picture SDL_image can decode.
PixelImage loadPng(const std::filesystem::path& file);

// Throws std::runtime_error naming the file when it cannot be written.
void savePng(const PixelImage& image, const std::filesystem::path& file);

// What the renderer has drawn so far this frame; valid until the frame is presented.
PixelImage readPixels(SDL_Renderer* renderer);

}  // namespace veltrino::sdl
