/*
 * Draws one noise source onto two identical surfaces, once with blitTinted and once with
 * SDL_BlitSurface, and expects the same pixels from both. The noise comes from one generator with
 * a fixed seed, so a failing case comes back on the next run. The tint reaches blitTinted as an
 * argument, and SDL as colour and alpha modulation on the source.
 */
#include "engine/sdl/SurfacePtr.h"
#include "engine/sdl/TintedBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace veltrino::sdl {
namespace {

// Writes the pixels as one run of width * height, so the format must have 32 bits a pixel: its
// rows then have no padding.
SurfacePtr noise(int width, int height, Uint32 format, std::mt19937& random) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    for (int i = 0; i < width * height; ++i) {
        pixels[i] = static_cast<std::uint32_t>(random());
        // Fully opaque and fully clear pixels take their own turns in a blitter.
        if (i % 7 == 0) pixels[i] |= 0xFF000000;
        // Clearing comes second and wins where both apply: pixels 0, 77 and 154 end with a zero
        // top byte.
        if (i % 11 == 0) pixels[i] &= 0x00FFFFFF;
    }
    return surface;
}

SurfacePtr copyOf(const SDL_Surface& surface) {
    return SurfacePtr(
        SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&surface), surface.format->format, 0));
}

// Against SDL's own blit, pixel for pixel: with and without a tint, both blend modes, rows of every
// length a four-pixel step leaves over, cut at each edge, onto both of the usual screen formats.
TEST(TintedBlit, PutsThePixelsSdlsBlitPuts) {
    std::mt19937 random(7);
    const Tint tints[] = {{255, 255, 255, 255}, {255, 255, 255, 128}, {90, 200, 255, 255},
                          {200, 90, 30, 180},   {0, 0, 0, 0},         {255, 0, 255, 3}};
    // On the 40 by 32 target, with sources up to 19 by 13: wholly inside, 5 columns cut at the
    // left, 3 rows cut at the top, and cut at the right and bottom to 10 columns by 7 rows.
    const SDL_Point places[] = {{3, 2}, {-5, 4}, {20, -3}, {30, 25}};
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_XRGB8888}) {
        for (const engine::BlendMode blend : {engine::BlendMode::Normal, engine::BlendMode::Add}) {
            for (const Tint& tint : tints) {
                for (int width = 1; width <= 9; width += 4) {
                    for (const SDL_Point& at : places) {
                        const SurfacePtr from = noise(width + 10, 13, SDL_PIXELFORMAT_ABGR8888, random);
                        const SurfacePtr ours = noise(40, 32, format, random);
                        // Copied before either blit, so both start from the same background.
                        const SurfacePtr theirs = copyOf(*ours);
                        blitTinted(*from, *ours, at.x, at.y, tint, blend);
                        SDL_SetSurfaceColorMod(from.get(), tint.r, tint.g, tint.b);
                        SDL_SetSurfaceAlphaMod(from.get(), tint.a);
                        SDL_SetSurfaceBlendMode(from.get(), blend == engine::BlendMode::Add
                                                                ? SDL_BLENDMODE_ADD
                                                                : SDL_BLENDMODE_BLEND);
                        // SDL writes the clipped rectangle back into place, so it is made anew for
                        // each blit.
                        SDL_Rect place{at.x, at.y, from->w, from->h};
                        SDL_BlitSurface(from.get(), nullptr, theirs.get(), &place);
                        const auto* got = static_cast<const std::uint32_t*>(ours->pixels);
                        const auto* want = static_cast<const std::uint32_t*>(theirs->pixels);
                        // What a screen shows: the unused byte of XRGB aside.
                        const std::uint32_t seen =
                            format == SDL_PIXELFORMAT_XRGB8888 ? 0x00FFFFFF : 0xFFFFFFFF;
                        // Covers the whole target, so a pixel written outside the blit's rectangle
                        // fails too.
                        for (int i = 0; i < ours->w * ours->h; ++i) {
                            ASSERT_EQ(got[i] & seen, want[i] & seen)
                                << "pixel " << i % ours->w << "," << i / ours->w << " of a " << from->w
                                << "-wide blit at " << at.x << "," << at.y << ", tint " << int(tint.r) << ","
                                << int(tint.g) << "," << int(tint.b) << "," << int(tint.a) << ", "
                                << (blend == engine::BlendMode::Add ? "additive" : "normal");
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltrino::sdl
