#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace veltrino::sdl {

enum class PictureFormat { Png, Jpeg };

struct PictureSize {
    PictureFormat format;
    int width = 0;
    int height = 0;
};

// The format and size a PNG or JPEG claims in its header, read before anything is decoded: a
// decoder allocates whatever size the header claims, so bytes from outside are judged by it first.
// Nothing for bytes that are neither, or whose header is cut short.
std::optional<PictureSize> readPictureSize(std::span<const std::uint8_t> bytes);

}  // namespace veltrino::sdl
