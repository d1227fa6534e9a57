/*
 * Compares quads drawn through the device, which keeps ready-scaled copies of textures, with the
 * same quads scaled by SDL on every draw. The reference frame and the tested frame share one list
 * of quads, one background and one pattern, and must agree in every pixel's colour. Two passes are
 * drawn, because the first creates the copies and the second uses them again. The last tests turn
 * to the life of the copies: they must not outlive their texture, be taken for another texture's,
 * or exceed their byte limit.
 */
#include "engine/sdl/PixelImage.h"
#include "engine/sdl/ScaledCopies.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlScreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace veltrino::sdl {
namespace {

using engine::BlendMode;
using engine::Vertex;

constexpr int kWidth = 96, kHeight = 64;
constexpr int kSide = 8;

// Every texel different, with alpha falling across the texture, so a scaling that samples other
// texels or blends them otherwise shows.
std::vector<std::uint8_t> pattern(std::uint8_t green) {
    // Red grows with x and blue with y in steps of 32, up to 224. Alpha falls from 255 at the
    // first texel to 255 - 14 * 12 = 87 at the last. Green is the same everywhere, so a test can
    // tell two textures apart by it.
    std::vector<std::uint8_t> pixels(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = &pixels[static_cast<std::size_t>(y * kSide + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 32);
            p[1] = green;
            p[2] = static_cast<std::uint8_t>(y * 32);
            p[3] = static_cast<std::uint8_t>(255 - (x + y) * 12);
        }
    }
    return pixels;
}

// A target rectangle in pixels with its tint and blend mode, from which both ways of drawing are
// fed.
struct Drawn {
    float x, y, w, h;
    std::array<std::uint8_t, 4> tint;
    BlendMode blend;
};

// Scaled both ways, one pixel from the edge and past it, tinted or not, in both blend modes.
const std::array<Drawn, 6> kQuads{{
    {3.4f, 2.7f, 21.6f, 30.2f, {255, 255, 255, 255}, BlendMode::Normal},
    {30.f, 4.f, 5.5f, 6.9f, {200, 90, 30, 180}, BlendMode::Normal},
    {40.2f, 10.f, 33.3f, 17.8f, {90, 200, 255, 200}, BlendMode::Add},
    {80.6f, 40.1f, 29.f, 31.f, {255, 128, 64, 255}, BlendMode::Add},
    {-6.3f, 44.f, 20.f, 12.5f, {255, 255, 255, 128}, BlendMode::Normal},
    {50.f, 30.f, 12.f, 12.f, {255, 255, 255, 0}, BlendMode::Add},
}};

// Each quad is its own call. The tint travels in the vertex colours and the texture coordinates
// span the whole texture, which is what makes the quad equal to a plain scaled copy.
void drawThroughDevice(engine::RenderDevice& device, const engine::Texture& texture) {
    for (const Drawn& q : kQuads) {
        const auto& c = q.tint;
        // The painter's order: top left, top right, bottom left, bottom right.
        const std::array<Vertex, 4> corners{Vertex{q.x, q.y, c[0], c[1], c[2], c[3], 0.f, 0.f},
                                            Vertex{q.x + q.w, q.y, c[0], c[1], c[2], c[3], 1.f, 0.f},
                                            Vertex{q.x, q.y + q.h, c[0], c[1], c[2], c[3], 0.f, 1.f},
                                            Vertex{q.x + q.w, q.y + q.h, c[0], c[1], c[2], c[3], 1.f, 1.f}};
        // Two triangles sharing the diagonal from top right to bottom left, to go with the corner
        // order above.
        constexpr std::array<int, 6> kIndices{0, 1, 2, 1, 3, 2};
        device.drawTriangles(&texture, corners, kIndices, q.blend);
    }
}

// The same copies asked of SDL directly, which scales each one itself.
void drawThroughSdl(SDL_Renderer* renderer, SDL_Texture* texture) {
    for (const Drawn& q : kQuads) {
        // Blend mode, colour and alpha are state of the SDL texture and stay set, so all of them
        // are written again for each quad.
        SDL_SetTextureBlendMode(texture, q.blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, q.tint[0], q.tint[1], q.tint[2]);
        SDL_SetTextureAlphaMod(texture, q.tint[3]);
        const SDL_Rect source{0, 0, kSide, kSide};
        const SDL_FRect target{q.x, q.y, q.w, q.h};
        SDL_RenderCopyF(renderer, texture, &source, &target);
    }
}

// The pixels are read after the frame is finished but before anything is presented, because SDL
// does not promise what the back buffer holds after a present.
PixelImage frame(SdlScreen& screen, const engine::Texture& texture) {
    screen.device().beginFrame(0x304050);
    drawThroughDevice(screen.device(), texture);
    screen.device().endFrame();
    return readPixels(screen.device().renderer());
}

TEST(ScaledCopies, ScaledQuadsLookAsWhenSdlScalesThemEachTime) {
    SdlContext sdl{false};
    const auto pixels = pattern(100);

    auto reference = SdlScreen::offscreen(kWidth, kHeight);
    SDL_Renderer* direct = reference->device().renderer();
    SDL_Texture* texture =
        SDL_CreateTexture(direct, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    // The last argument is the length of a row in bytes: 8 texels of 4 bytes, 32.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kSide * 4);
    // SDL's default is the nearest texel, so linear filtering has to be asked for on the
    // reference.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    reference->device().beginFrame(0x304050);
    drawThroughSdl(direct, texture);
    reference->device().endFrame();
    const PixelImage want = readPixels(direct);

    auto screen = SdlScreen::offscreen(kWidth, kHeight);
    const auto kept = screen->device().createTexture(kSide, kSide, pixels.data());
    // The first frame makes the copies, the second draws the kept ones.
    for (int pass = 0; pass < 2; ++pass) {
        const PixelImage got = frame(*screen, *kept);
        // Checked first, since the loops index both images with the same coordinates.
        ASSERT_EQ(got.rgba.size(), want.rgba.size());
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                for (int k = 0; k < 3; ++k) {
                    // Exact equality, with no tolerance. ASSERT stops at the first wrong pixel
                    // instead of reporting up to 96 * 64 * 3 = 18432 of them.
                    ASSERT_EQ(got.at(x, y)[k], want.at(x, y)[k])
                        << "pass " << pass << ", pixel (" << x << ", " << y << "), channel " << k;
                }
            }
        }
    }
}

// Without a graphics card the game draws in software on its window's own surface.
TEST(ScaledCopies, ASoftwareWindowShowsWhatTheOffscreenSurfaceShows) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto pixels = pattern(100);
    PixelImage want;
    {
        // The scope ends this context and its screen before the windowed one is started, and only
        // the pixels in want are carried over.
        SdlContext sdl{false};
        auto offscreen = SdlScreen::offscreen(kWidth, kHeight);
        want = frame(*offscreen, *offscreen->device().createTexture(kSide, kSide, pixels.data()));
    }
    SdlContext sdl{true};
    auto window = SdlScreen::window("scaled copies", kWidth, kHeight);
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(window->device().renderer(), &info), 0);
    // On an accelerated renderer the comparison would say nothing about software drawing, so the
    // test insists on the flag.
    ASSERT_NE(info.flags & SDL_RENDERER_SOFTWARE, 0U);
    const auto texture = window->device().createTexture(kSide, kSide, pixels.data());
    for (int pass = 0; pass < 2; ++pass) {
        const PixelImage got = frame(*window, *texture);
        ASSERT_EQ(got.width, kWidth);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                for (int k = 0; k < 3; ++k) {
                    ASSERT_EQ(got.at(x, y)[k], want.at(x, y)[k])
                        << "pass " << pass << ", pixel (" << x << ", " << y << "), channel " << k;
                }
            }
        }
        // Comes after the pixels are read. The second pass then checks a frame drawn after the
        // window has been shown once.
        window->present();
    }
}

TEST(ScaledCopies, ATextureMadeAfterAnotherIsGoneShowsItsOwnPixels) {
    SdlContext sdl{false};
    auto screen = SdlScreen::offscreen(kWidth, kHeight);
    // Only the number leaves the lambda. The old texture is released on return, before the
    // replacement is made.
    const int green = [&] {
        const auto old = screen->device().createTexture(kSide, kSide, pattern(0).data());
        return frame(*screen, *old).at(12, 16)[1];
    }();
    // Often at the old one's address in SDL: its copies must not be taken for this one's.
    const auto replacement = screen->device().createTexture(kSide, kSide, pattern(250).data());
    // Pixel (12, 16) lies in the first quad, where alpha is about 183. Over the background's green
    // of 64 that leaves about 18 for a green of 0 and about 197 for 250, so a stale copy would
    // miss the margin of 100 by far.
    EXPECT_GT(frame(*screen, *replacement).at(12, 16)[1], green + 100);
}

TEST(ScaledCopies, StayWithinTheirBytesAndGoWithTheirTexture) {
    SdlContext sdl{false};
    auto screen = SdlScreen::offscreen(kWidth, kHeight);
    SDL_Renderer* renderer = screen->device().renderer();
    const auto make = [&] {
        // Streaming textures can be locked to get at their pixels and static ones cannot, which is
        // the difference the end of this test relies on.
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, kSide, kSide);
        SDL_UpdateTexture(texture, nullptr, pattern(50).data(), kSide * 4);
        return texture;
    };
    SDL_Texture* first = make();
    SDL_Texture* second = make();
    const SDL_Rect whole{0, 0, kSide, kSide};
    const std::size_t tenByTen = 10 * 10 * 4;
    // Room for 1200 bytes, three copies of 10x10 at 4 bytes a pixel. Being declared after the
    // screen, the copies are destroyed before it.
    ScaledCopies copies(3 * tenByTen);

    // The largest copy, 10x29, takes 1160 bytes and so fits by itself, but all twenty together
    // need 15600. Older ones must give way while each request still gets its copy.
    for (int size = 10; size < 30; ++size) ASSERT_NE(copies.get(1, first, whole, 10, size), nullptr);
    EXPECT_LE(copies.bytes(), 3 * tenByTen);
    EXPECT_GE(copies.count(), 1U);
    // Too big to keep at all: SDL scales it itself.
    EXPECT_EQ(copies.get(1, first, whole, 40, 40), nullptr);

    // Forgetting goes by the number passed as first argument and removes every size kept under it,
    // with the byte count falling back to zero.
    copies.forget(1);
    EXPECT_EQ(copies.count(), 0U);
    EXPECT_EQ(copies.bytes(), 0U);
    ASSERT_NE(copies.get(1, first, whole, 10, 10), nullptr);
    ASSERT_NE(copies.get(2, second, whole, 10, 10), nullptr);
    // Only number 1 goes; the single 10x10 copy of number 2 stays with its 400 bytes.
    copies.forget(1);
    EXPECT_EQ(copies.count(), 1U);
    EXPECT_EQ(copies.bytes(), tenByTen);

    // A region outside the texture, or a texture whose pixels cannot be read, makes no copy.
    EXPECT_EQ(copies.get(2, second, SDL_Rect{4, 4, kSide, kSide}, 10, 10), nullptr);
    // Differs from the others in its access mode alone, so a null answer can only come from that.
    SDL_Texture* fixed =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    EXPECT_EQ(copies.get(3, fixed, whole, 10, 10), nullptr);
}

}  // namespace
}  // namespace veltrino::sdl
