/*
 * Packs and unpacks 8-bit colour channels, with toByte as the one path from a float opacity to a
 * byte. The packed form drops alpha, so a round trip through rgb() loses it.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace veltrino::engine {

// Colours are 0xRRGGBB, as the game writes them; opacity travels apart as a float 0..1.
struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    static Color fromRgb(std::uint32_t rgb, float alpha = 1.f) {
        return {static_cast<std::uint8_t>((rgb >> 16) & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                static_cast<std::uint8_t>(rgb & 0xFF), toByte(alpha)};
    }
    [[nodiscard]] std::uint32_t rgb() const {
        return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | std::uint32_t{b};
    }
    // Multiplies the existing alpha: 128 scaled by 0.5 gives 64.
    [[nodiscard]] Color withAlphaScaled(float factor) const { return {r, g, b, toByte(a / 255.f * factor)}; }

    static std::uint8_t toByte(float unit) {
        // Clamping first keeps the rounded value within a byte; 0.5 becomes 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.f, 1.f) * 255.f));
    }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace veltrino::engine
