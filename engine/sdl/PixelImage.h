#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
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

// A PNG or JPEG held in memory. Throws AssetError naming `source` when the bytes are neither, are
// broken, or claim more than `maxSide` pixels on a side (judged from the header, before decoding).
PixelImage decodePicture(std::span<const std::uint8_t> bytes, const std::string& source, int maxSide);

// Throws std::runtime_error naming the file when it cannot be written.
void savePng(const PixelImage& image, const std::filesystem::path& file);

// What the renderer has drawn so far this frame; valid until the frame is presented.
PixelImage readPixels(SDL_Renderer* renderer);

}  // namespace veltrino::sdl
