/*
 * Draws small scenes through the render device on an offscreen surface and reads single pixels
 * back. They cover clearing, normal and additive blending, textures tinted by vertex colours, and
 * the order of quads within one call. Quads come in two corner orders: the painter's, which the
 * device can recognise as a rectangle, and one running around the outline, which it draws as
 * triangles. Each scene sits between beginFrame and endFrame, and the pixels are read after that.
 * The remaining tests cover a texture outliving its screen and pictures saved to and loaded from
 * PNG.
 */
#include "engine/assets/AssetError.h"
#include "engine/sdl/PixelImage.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tests/support/TempFolder.h"

namespace veltrino::sdl {
namespace {

namespace fs = std::filesystem;
using engine::BlendMode;
using engine::Vertex;

struct Rgb {
    int r, g, b;
};

// Software rasterising differs from other renderers by a couple of levels: compare with a tolerance.
::testing::AssertionResult near(const PixelImage& image, int x, int y, Rgb want, int tolerance = 3) {
    const std::uint8_t* p = image.at(x, y);
    // All three colours must be within the tolerance; alpha is not compared.
    if (std::abs(p[0] - want.r) <= tolerance && std::abs(p[1] - want.g) <= tolerance &&
        std::abs(p[2] - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    // The channels are converted to int, or the stream would print the bytes as characters.
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2])
           << ", wanted " << want.r << "," << want.g << "," << want.b;
}

// Two triangles covering (x0, y0)-(x1, y1), one colour, texture coordinates over the whole texture.
std::array<Vertex, 4> quad(float x0, float y0, float x1, float y1, std::array<std::uint8_t, 4> c) {
    // The corners run around the outline: top left, top right, bottom right, bottom left.
    return {
        Vertex{x0, y0, c[0], c[1], c[2], c[3], 0.f, 0.f}, Vertex{x1, y0, c[0], c[1], c[2], c[3], 1.f, 0.f},
        Vertex{x1, y1, c[0], c[1], c[2], c[3], 1.f, 1.f}, Vertex{x0, y1, c[0], c[1], c[2], c[3], 0.f, 1.f}};
}
// Both triangles share the diagonal from corner 0 to corner 2, which fits only the order used by
// quad().
constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 0, 2, 3};

// The same rect the way the painter emits images: top left, top right, bottom left, bottom right.
std::array<Vertex, 4> painterQuad(float x0, float y0, float x1, float y1, std::array<std::uint8_t, 4> c) {
    // The last two corners change places, turning the walk around the outline into two rows.
    const auto q = quad(x0, y0, x1, y1, c);
    return {q[0], q[1], q[3], q[2]};
}
// Goes with painterQuad() only. With the corners of quad() these indices would not cover the
// rectangle.
constexpr std::array<int, 6> kPainterIndices{0, 1, 2, 1, 3, 2};

class OffscreenDevice : public ::testing::Test {
protected:
    SdlContext sdl{false};
    std::unique_ptr<SdlScreen> screen = SdlScreen::offscreen(64, 48);
    // Refers into the screen, so it must not be used once a test has reset the screen.
    engine::RenderDevice& device = screen->device();
};

TEST_F(OffscreenDevice, ClearsToTheBarColourAndReportsItsSize) {
    EXPECT_EQ(device.outputWidth(), 64);
    EXPECT_EQ(device.outputHeight(), 48);
    device.beginFrame(0xEFEFEF);
    device.endFrame();
    const PixelImage image = readPixels(screen->device().renderer());
    ASSERT_EQ(image.width, 64);
    // Tolerance 0, as clearing involves no blending. The first and the last pixel together show
    // that the whole surface was cleared.
    EXPECT_TRUE(near(image, 0, 0, {0xEF, 0xEF, 0xEF}, 0));
    EXPECT_TRUE(near(image, 63, 47, {0xEF, 0xEF, 0xEF}, 0));
}

TEST_F(OffscreenDevice, UntexturedGeometryBlendsNormallyOrAdditively) {
    device.beginFrame(0x404040);
    const auto opaque = quad(0, 0, 16, 48, {255, 0, 0, 255});
    // Alpha 128 is about half. Red and green keep 64 * 0.498, about 32 (0x20), and blue becomes
    // 255 * 0.502 + 32, about 160 (0xA0).
    const auto half = quad(16, 0, 32, 48, {0, 0, 255, 128});
    // Only green is raised: 64 + 100 = 164, which is 0xA4. The stripe from x 48 on is left free to
    // show the untouched background.
    const auto added = quad(32, 0, 48, 48, {0, 100, 0, 255});
    device.drawTriangles(nullptr, opaque, kQuadIndices, BlendMode::Normal);
    device.drawTriangles(nullptr, half, kQuadIndices, BlendMode::Normal);
    device.drawTriangles(nullptr, added, kQuadIndices, BlendMode::Add);
    device.endFrame();
    const PixelImage image = readPixels(screen->device().renderer());
    EXPECT_TRUE(near(image, 8, 24, {255, 0, 0}));
    EXPECT_TRUE(near(image, 24, 24, {0x20, 0x20, 0xA0}));  // half blue over 0x40 grey
    EXPECT_TRUE(near(image, 40, 24, {0x40, 0xA4, 0x40}));  // green added to the grey
    EXPECT_TRUE(near(image, 56, 24, {0x40, 0x40, 0x40}, 0));
}

TEST_F(OffscreenDevice, TexturesAreStraightAlphaModulatedByVertexColour) {
    // 2x1: opaque white, then white at 50 % alpha.
    const std::array<std::uint8_t, 8> pixels{255, 255, 255, 255, 255, 255, 255, 128};
    const auto texture = device.createTexture(2, 1, pixels.data());
    EXPECT_EQ(texture->width(), 2);
    device.beginFrame(0x000000);
    // Two texels are stretched over 64 pixels, so their centres lie at x 16 and 48. The samples at
    // 4 and 60 are outside both, where filtering does not mix the two.
    const auto tinted = quad(0, 0, 64, 48, {255, 128, 0, 255});
    device.drawTriangles(texture.get(), tinted, kQuadIndices, BlendMode::Normal);
    device.endFrame();
    const PixelImage image = readPixels(screen->device().renderer());
    EXPECT_TRUE(near(image, 4, 24, {255, 128, 0}));
    // The half-transparent texel over black halves the tint, from (255, 128, 0) to (128, 64, 0).
    EXPECT_TRUE(near(image, 60, 24, {128, 64, 0}, 4));
}

TEST(SoftwareSurface, PicturesDrawnAtTheirOwnSizeEdgeToEdge) {
    // A splash over the whole design-sized output: one texel per pixel, coordinates reaching exactly
    // 1 (SDL's software triangles fault here; the device must not).
    SdlContext sdl{false};
    const int w = 760, h = 1180;
    auto screen = SdlScreen::offscreen(w, h);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
    // Sets red and alpha of every pixel and leaves green and blue at zero, so the picture is
    // opaque red.
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 255;
    auto& device = screen->device();
    const auto texture = device.createTexture(w, h, pixels.data());
    device.beginFrame(0x000000);
    // The corners are in the painter's order, so the device can treat the quad as a rectangle.
    const auto whole = painterQuad(0, 0, static_cast<float>(w), static_cast<float>(h), {255, 255, 255, 128});
    device.drawTriangles(texture.get(), whole, kPainterIndices, BlendMode::Add);
    device.endFrame();
    const PixelImage image = readPixels(device.renderer());
    // Half of the red added to black, by vertex alpha and additive blending as on the triangle path.
    EXPECT_TRUE(near(image, 0, 0, {128, 0, 0}, 2));
    EXPECT_TRUE(near(image, w - 1, h - 1, {128, 0, 0}, 2));
}

TEST_F(OffscreenDevice, QuadsDrawnAsRectsAndAsTrianglesInOneCallKeepTheirOrder) {
    // A rect, two triangles over it that are not a rect in the painter's order, a rect over both.
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    const auto add = [&](const std::array<Vertex, 4>& corners, const std::array<int, 6>& order) {
        // Indices count from the start of the shared vertex list. For the second quad the base is
        // 4, so 0, 1, 2, 0, 2, 3 becomes 4, 5, 6, 4, 6, 7.
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), corners.begin(), corners.end());
        for (const int i : order) indices.push_back(base + i);
    };
    add(painterQuad(0, 0, 40, 48, {255, 0, 0, 255}), kPainterIndices);
    add(quad(20, 14, 44, 46, {0, 0, 255, 255}), kQuadIndices);
    add(painterQuad(30, 20, 64, 30, {0, 255, 0, 255}), kPainterIndices);
    device.beginFrame(0x000000);
    device.drawTriangles(nullptr, vertices, indices, BlendMode::Normal);
    device.endFrame();
    const PixelImage image = readPixels(screen->device().renderer());
    // The samples go from one layer to three: red alone, blue over red at (25, 40), green over
    // both at (35, 25), then bare background. Drawing all rectangles before the triangles would
    // turn the third one blue.
    EXPECT_TRUE(near(image, 10, 10, {255, 0, 0}));
    EXPECT_TRUE(near(image, 25, 40, {0, 0, 255}));
    EXPECT_TRUE(near(image, 35, 25, {0, 255, 0}));
    EXPECT_TRUE(near(image, 55, 40, {0, 0, 0}));
}

TEST_F(OffscreenDevice, TexturesOutlivingTheScreenAreHarmless) {
    const std::array<std::uint8_t, 4> pixel{1, 2, 3, 4};
    const auto texture = device.createTexture(1, 1, pixel.data());
    // The device reference is dead from here on, so only the texture is touched. Its size must
    // still be readable, and its own release follows at the end of the test, after the renderer is
    // gone.
    screen.reset();
    EXPECT_EQ(texture->height(), 1);
}

TEST_F(OffscreenDevice, ScreenshotsRoundTripThroughPng) {
    device.beginFrame(0x102030);
    const auto block = quad(10, 10, 20, 20, {200, 100, 50, 255});
    device.drawTriangles(nullptr, block, kQuadIndices, BlendMode::Normal);
    device.endFrame();
    const PixelImage drawn = readPixels(screen->device().renderer());
    const support::TempFolder folder;
    savePng(drawn, folder / "shot.png");
    const PixelImage loaded = loadPng(folder / "shot.png");
    EXPECT_EQ(loaded.width, drawn.width);
    // PNG loses nothing, so the bytes must be identical, alpha included.
    EXPECT_EQ(loaded.rgba, drawn.rgba);
    EXPECT_TRUE(near(loaded, 15, 15, {200, 100, 50}, 0));
}

TEST(PngFiles, MissingOrBrokenPicturesAreErrorsNamingTheFile) {
    SdlContext sdl{false};
    const support::TempFolder folder;
    // Starts like a PNG signature but ends early, so the file exists and only decoding it can
    // fail. The other path covers a file that is not there.
    const fs::path broken = folder.write("broken.png", "\x89PNG but cut short");
    for (const fs::path& file : {broken, fs::path("/nonexistent/logo.png")}) {
        try {
            loadPng(file);
            // Reached only if loading did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "no error for " << file;
        } catch (const engine::AssetError& error) {
            EXPECT_EQ(error.name(), file.string());
        }
    }
}

}  // namespace
}  // namespace veltrino::sdl
