/*
 * Turns an id into two hues, paints a head and shoulders as RGB pixels and encodes them as a PNG
 * held in a string. avatarPng() drives the work: drawFigure() fills the pixel buffer, row pointers
 * are laid over it, and libpng passes its output to appendBytes() piece by piece. Nothing random
 * goes in, so equal ids give equal pixels.
 */
#include "graph/Avatar.h"

#include <png.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace veltrino::graph {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

std::uint32_t hashOf(std::string_view text) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    // The cast keeps bytes above 127 from being sign-extended, and the product wraps modulo 2^32.
    for (const char c : text) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

// A saturated colour of the given hue (0..359) at the given lightness (0..1).
Rgb colourOf(int hue, double lightness) {
    // HSL to RGB with a saturation of 0.65. Hue 120 at lightness 0.45 gives c = 0.585, x = 0 and m
    // = 0.1575, hence (40, 189, 40).
    const double c = (1.0 - std::fabs(2.0 * lightness - 1.0)) * 0.65;
    const double x = c * (1.0 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1.0));
    const double m = lightness - c / 2.0;
    const int sector = hue / 60;
    const double r = sector == 0 || sector == 5 ? c : sector == 1 || sector == 4 ? x : 0.0;
    const double g = sector == 1 || sector == 2 ? c : sector == 0 || sector == 3 ? x : 0.0;
    const double b = sector == 3 || sector == 4 ? c : sector == 2 || sector == 5 ? x : 0.0;
    auto channel = [m](double v) { return static_cast<std::uint8_t>(std::lround((v + m) * 255.0)); };
    return {channel(r), channel(g), channel(b)};
}

std::vector<std::uint8_t> drawFigure(std::string_view personId) {
    const std::uint32_t h = hashOf(personId);
    const Rgb background = colourOf(static_cast<int>(h % 360), 0.45);
    // Dividing first draws on another part of the hash: 1000 gives background hue 280 and figure
    // hue 2.
    const Rgb figure = colourOf(static_cast<int>((h / 360) % 360), 0.85);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kAvatarSize) * kAvatarSize * 3);
    const double size = kAvatarSize;
    for (int y = 0; y < kAvatarSize; ++y) {
        for (int x = 0; x < kAvatarSize; ++x) {
            const double px = (x + 0.5) / size;
            const double py = (y + 0.5) / size;
            // In fractions of the picture, y downwards: the head's circle ends at 0.57 and the
            // shoulders' ellipse, centred on the bottom edge, peaks at 0.7.
            const double head = std::hypot(px - 0.5, py - 0.38);
            const double shoulders = std::hypot((px - 0.5) / 0.36, (py - 1.0) / 0.3);
            const bool onFigure = head < 0.19 || shoulders < 1.0;
            const Rgb& colour = onFigure ? figure : background;
            std::copy(colour.begin(), colour.end(),
                      pixels.begin() + (static_cast<std::size_t>(y) * kAvatarSize + x) * 3);
        }
    }
    return pixels;
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// With a null flush function libpng would use its default, which takes the I/O pointer for a
// FILE*.
void noFlush(png_structp /*png*/) {}

}  // namespace

std::string avatarPng(std::string_view personId) {
    std::vector<std::uint8_t> pixels = drawFigure(personId);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // `info` is null whenever `png` is, so one test covers both failures.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng could not start");
    }
    std::string out;
    // These point into `pixels`, which must not be resized or freed before png_write_png()
    // returns.
    std::vector<png_bytep> rows(kAvatarSize);
    for (int y = 0; y < kAvatarSize; ++y)
        rows[y] = pixels.data() + static_cast<std::size_t>(y) * kAvatarSize * 3;
    // libpng reports its errors by longjmp; nothing with a destructor is made after this point.
    if (setjmp(png_jmpbuf(png)) != 0) {  // NOLINT(cert-err52-cpp)
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed to encode a picture");
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, kAvatarSize, kAvatarSize, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace veltrino::graph
