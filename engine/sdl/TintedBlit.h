#pragma once

#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <cstdint>

namespace veltrino::sdl {

// A colour and alpha the copied pixels are multiplied by.
struct Tint {
    std::uint8_t r, g, b, a;
};

// Copies `from` (ABGR8888, the textures' format) onto `onto` with its top left at (x, y), cut to `onto`,
// tinted and blended normally or additively: the same pixels as SDL_BlitSurface with that colour and alpha
// mod and blend mode, and several times faster where `onto` is ARGB8888 or XRGB8888 (the usual software
// window and offscreen surfaces) and there is a tint or the blend is additive; otherwise SDL blits.
void blitTinted(SDL_Surface& from, SDL_Surface& onto, int x, int y, Tint tint, engine::BlendMode blend);

}  // namespace veltrino::sdl
