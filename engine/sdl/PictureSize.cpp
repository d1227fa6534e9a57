/*
 * Finds the format and size of a picture by walking its raw bytes, without decoding a pixel. The
 * PNG reader runs first and reads fixed offsets; when it finds no PNG, the JPEG reader steps from
 * segment to segment until a frame header gives the size. Both check the length before they read,
 * and both report malformed, cut short or zero-sized input as an empty optional, not an exception.
 */
#include "engine/sdl/PictureSize.h"

#include <algorithm>
#include <array>

namespace veltrino::sdl {

namespace {

// Builds the value from the most significant byte down: 01 02 gives 0, then 1, then 1 * 256 + 2 =
// 258. The caller must have checked that at + count lies within the bytes, and a count above 4
// would shift the first bytes out.
std::uint32_t bigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
    return value;
}

std::optional<PictureSize> pngSize(std::span<const std::uint8_t> bytes) {
    // Signature, then the IHDR chunk (length, type, width, height), which must come first.
    constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    constexpr std::array<std::uint8_t, 4> kHeader{'I', 'H', 'D', 'R'};
    // 24 is 8 bytes of signature, 4 each of chunk length and type, then 4 each of width and
    // height. The size test stands first so that the comparisons cannot run past the end.
    if (bytes.size() < 24 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()) ||
        !std::equal(kHeader.begin(), kHeader.end(), bytes.begin() + 12)) {
        return std::nullopt;
    }
    const std::uint32_t width = bigEndian(bytes, 16, 4), height = bigEndian(bytes, 20, 4);
    // PNG caps both at 2^31 - 1, so they fit an int.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
    return PictureSize{PictureFormat::Png, static_cast<int>(width), static_cast<int>(height)};
}

bool isStartOfFrame(std::uint8_t marker) {
    // SOF0..SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::optional<PictureSize> jpegSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) return std::nullopt;
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xff) return std::nullopt;
        const std::uint8_t marker = bytes[at + 1];
        at += 2;
        if (marker == 0xff) {  // fill byte before a marker
            // Step back one, so that this 0xff is read again as the start of the next marker: in
            // FF FF C0 the second pass sees FF C0.
            --at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length follows
        // The image end or the start of scan data before any frame header means no size can be
        // found; compressed data is not made of segments that could be skipped.
        if (marker == 0xd9 || marker == 0xda || at + 2 > bytes.size()) return std::nullopt;
        const std::size_t length = bigEndian(bytes, at, 2);
        // The length counts its own two bytes, so a smaller one is malformed.
        if (length < 2) return std::nullopt;
        // The size ends 7 bytes after the start of the length: 2 of length, 1 of precision, 2 of
        // height, 2 of width.
        if (isStartOfFrame(marker)) {
            // length, precision, height, width
            if (length < 7 || at + 7 > bytes.size()) return std::nullopt;
            const auto height = static_cast<int>(bigEndian(bytes, at + 3, 2));
            const auto width = static_cast<int>(bigEndian(bytes, at + 5, 2));
            if (width == 0 || height == 0) return std::nullopt;
            return PictureSize{PictureFormat::Jpeg, width, height};
        }
        // From the length field to the next marker: a length of 16 read at 4 leads to 20. A length
        // that points past the end stops the loop.
        at += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> readPictureSize(std::span<const std::uint8_t> bytes) {
    if (auto png = pngSize(bytes)) return png;
    return jpegSize(bytes);
}

}  // namespace veltrino::sdl
