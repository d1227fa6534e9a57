/*
 * Draws one 32-bit surface over another with a colour and alpha multiplier, blended normally or
 * additively. The entry point hands SDL the cases its own loop does not cover, then clips the
 * rectangle, locks the target if needed and blends it row by row. A row goes four pixels at a time
 * through the SSE2 path where that is compiled in, and the remainder through the scalar one. Both
 * must round alike, so a change to the arithmetic of one belongs in the other too.
 */
#include "engine/sdl/TintedBlit.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrino::sdl {

namespace {

// SDL's blitter rounds its products down: the same here, channel by channel, keeps pixels identical.
constexpr std::uint32_t times(std::uint32_t a, std::uint32_t b) { return a * b / 255; }

// An ABGR8888 pixel onto an ARGB8888 one.
std::uint32_t blendPixel(std::uint32_t source, std::uint32_t target, Tint tint, bool add) {
    // Alpha is tinted first because the colours are then scaled by the result. Source alpha 128
    // under tint alpha 128 gives 64, and a red of 200 with full tint becomes 200 * 64 / 255 = 50.
    const std::uint32_t a = times(source >> 24, tint.a);
    const std::uint32_t r = times(times(source & 255, tint.r), a);
    const std::uint32_t g = times(times((source >> 8) & 255, tint.g), a);
    const std::uint32_t b = times(times((source >> 16) & 255, tint.b), a);
    const std::uint32_t tr = (target >> 16) & 255, tg = (target >> 8) & 255, tb = target & 255;
    if (add) {
        return (target & 0xFF000000) | std::min<std::uint32_t>(255, tr + r) << 16 |
               std::min<std::uint32_t>(255, tg + g) << 8 | std::min<std::uint32_t>(255, tb + b);
    }
    // Each colour is at most `a` and each kept part at most 255 - a, so no sum passes 255 and
    // carries into the next channel.
    const std::uint32_t keep = 255 - a;
    return (a + times(keep, target >> 24)) << 24 | (r + times(keep, tr)) << 16 | (g + times(keep, tg)) << 8 |
           (b + times(keep, tb));
}

#if defined(__SSE2__)
// x / 255 rounded down, exact for every product of two bytes.
[[gnu::always_inline]] inline __m128i divide255(__m128i x) {
    // The largest product, 65025, sums to 65025 + 1 + 254 = 65280, which still fits an unsigned
    // 16-bit lane, and shifts down to 255.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels as eight 16-bit channels: the source red, green, blue, alpha each, tinted, then for a
// normal blend laid over the target's blue, green, red, alpha.
[[gnu::always_inline]] inline __m128i blendTwo(__m128i source, __m128i target, __m128i tint, bool add) {
    constexpr int kRedForBlue = 0xC6;  // lanes 2, 1, 0, 3
    const __m128i alphas = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i swapped = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, kRedForBlue), kRedForBlue);
    const __m128i tinted = divide255(_mm_mullo_epi16(swapped, tint));
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, 0xFF), 0xFF);
    // The multiplication also squares the alpha lane, so that lane is cleared here; a normal blend
    // puts the real alpha back below.
    const __m128i colour = _mm_andnot_si128(alphas, divide255(_mm_mullo_epi16(tinted, alpha)));
    if (add) return colour;  // the target's alpha stays
    const __m128i kept = divide255(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), alpha), target));
    return _mm_add_epi16(_mm_or_si128(colour, _mm_and_si128(alphas, alpha)), kept);
}
#endif

void blendRow(const std::uint32_t* source, std::uint32_t* target, int count, Tint tint, bool add,
              std::uint32_t keep) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i factors = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    const __m128i mask = _mm_set1_epi32(static_cast<int>(keep));
    for (; i + 4 <= count; i += 4) {
        const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i onto = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
        const __m128i low =
            blendTwo(_mm_unpacklo_epi8(from, zero), _mm_unpacklo_epi8(onto, zero), factors, add);
        const __m128i high =
            blendTwo(_mm_unpackhi_epi8(from, zero), _mm_unpackhi_epi8(onto, zero), factors, add);
        __m128i out = _mm_packus_epi16(low, high);
        // Saturates at 255 like the scalar min, and the zero alpha lane leaves the target's alpha
        // as it was.
        if (add) out = _mm_adds_epu8(out, onto);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_and_si128(out, mask));
    }
#endif
    // The last zero to three pixels, or the whole row without SSE2.
    for (; i < count; ++i) target[i] = blendPixel(source[i], target[i], tint, add) & keep;
}

}  // namespace

void blitTinted(SDL_Surface& from, SDL_Surface& onto, int x, int y, Tint tint, engine::BlendMode blend) {
    const bool add = blend == engine::BlendMode::Add;
    // The AND is 255 only when all four factors are 255.
    const bool tinted = (tint.r & tint.g & tint.b & tint.a) != 255;
    const Uint32 format = onto.format->format;
    // Untinted normal blits SDL already does fast (rounding its own way); other formats it converts.
    if (from.format->format != SDL_PIXELFORMAT_ABGR8888 ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_XRGB8888) || (!add && !tinted)) {
        SDL_SetSurfaceColorMod(&from, tint.r, tint.g, tint.b);
        SDL_SetSurfaceAlphaMod(&from, tint.a);
        SDL_SetSurfaceBlendMode(&from, add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_Rect at{x, y, from.w, from.h};
        SDL_BlitSurface(&from, nullptr, &onto, &at);
        return;
    }
    const SDL_Rect& clip = onto.clip_rect;
    // With x = -3, a width of 10 and a clip starting at 0, columns 0 to 6 are drawn, reading the
    // source from column 3.
    const int left = std::max(x, clip.x), right = std::min(x + from.w, clip.x + clip.w);
    const int top = std::max(y, clip.y), bottom = std::min(y + from.h, clip.y + clip.h);
    if (left >= right || top >= bottom) return;
    // SDL leaves the unused byte of an XRGB pixel at 0.
    const std::uint32_t keep = format == SDL_PIXELFORMAT_XRGB8888 ? 0x00FFFFFF : 0xFFFFFFFF;
    const bool locked = SDL_MUSTLOCK(&onto) && SDL_LockSurface(&onto) == 0;
    if (SDL_MUSTLOCK(&onto) && !locked) return;
    for (int row = top; row < bottom; ++row) {
        // The pitch counts bytes, so the row step is taken on a byte pointer before the column
        // step in pixels.
        const auto* source = reinterpret_cast<const std::uint32_t*>(
                                 static_cast<const std::uint8_t*>(from.pixels) + (row - y) * from.pitch) +
                             (left - x);
        auto* target =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(onto.pixels) + row * onto.pitch) +
            left;
        blendRow(source, target, right - left, tint, add, keep);
    }
    if (locked) SDL_UnlockSurface(&onto);
}

}  // namespace veltrino::sdl
