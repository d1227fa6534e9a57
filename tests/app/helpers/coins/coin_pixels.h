#pragma once

#include "engine/core/Point.h"
#include "engine/core/StageViewport.h"
#include "engine/sdl/PixelImage.h"

#include <algorithm>
#include <string>

namespace veltrino::support {

// Whether a shot is coin gold at a stage point (found where the stage sits in the shot's window).
inline bool goldAt(const std::string& png, engine::Point stage) {
    const sdl::PixelImage shot = sdl::loadPng(png);
    const engine::Point at =
        engine::fitStage(static_cast<float>(shot.width), static_cast<float>(shot.height)).toWindow(stage);
    const std::uint8_t* pixel = shot.at(static_cast<int>(at.x), static_cast<int>(at.y));
    return pixel[0] > 200 && pixel[1] > 120 && pixel[2] < 150;  // body or struck V, never the ground
}

// The brightest of a shot's three channels at a stage point: low for ink, high for a white ground.
inline int brightnessAt(const std::string& png, engine::Point stage) {
    const sdl::PixelImage shot = sdl::loadPng(png);
    const engine::Point at =
        engine::fitStage(static_cast<float>(shot.width), static_cast<float>(shot.height)).toWindow(stage);
    const std::uint8_t* pixel = shot.at(static_cast<int>(at.x), static_cast<int>(at.y));
    return std::max({pixel[0], pixel[1], pixel[2]});
}

}  // namespace veltrino::support
