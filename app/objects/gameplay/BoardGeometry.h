#pragma once

#include "engine/core/Point.h"

// Where the board's widgets sit, in stage units; positions are centres.
namespace veltrino::app::board {

inline constexpr int kPads = 16;
inline constexpr float kPadSide = 140.f;
inline constexpr float kPadPitch = 180.f;  // centre to centre; the 40 between is no pad's
inline constexpr engine::Point kBackgroundCentre{360.f, 650.f};
inline constexpr float kBackgroundSide = 540.f;
inline constexpr float kLogoWidth = 435.f, kLogoHeight = 74.f, kLogoTop = 25.f;
inline constexpr float kCounterTop = 115.f, kCounterHeight = 100.f, kCounterFontSize = 70.f;
inline constexpr float kCaptionY = kCounterTop + 130.f;
inline constexpr float kControlSide = 110.f, kControlAbovePad = 160.f;
inline constexpr float kChainGlowSide = 185.f;
inline constexpr int kChainGlows = 4;

// Pad n (1 to 16), row by row from the top left.
[[nodiscard]] constexpr engine::Point padCentre(int pad) {
    const int index = pad - 1;
    return {90.f + kPadPitch * static_cast<float>(index % 4),
            380.f + kPadPitch * static_cast<float>(index / 4)};
}

}  // namespace veltrino::app::board
