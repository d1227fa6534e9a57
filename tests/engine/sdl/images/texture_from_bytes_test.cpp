/*
 * Checks that pictures held in memory become textures, using the real SDL loader with an offscreen
 * screen. Test pictures are painted pixel by pixel and encoded with SDL_image into PNG or JPEG
 * bytes. The first test draws the decoded texture over the whole screen and reads the pixels back;
 * the second hands over bytes that must be refused and checks that the error names both the source
 * and the problem.
 */
#include "engine/assets/AssetError.h"
#include "engine/sdl/PixelImage.h"
#include "engine/sdl/SdlAssetLoader.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/sdl/SdlSoundPlayer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrino::sdl {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

enum class Encoding { Png, Jpeg };

// Left half red, right half blue, opaque.
PixelImage halves(int width, int height) {
    // The vector starts out zeroed, so green stays 0 without being written.
    PixelImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto* p = const_cast<std::uint8_t*>(image.at(x, y));
            // Integer division puts a picture one pixel wide wholly in the blue half, as 1 / 2 is
            // 0.
            p[0] = x < width / 2 ? 255 : 0;
            p[2] = x < width / 2 ? 0 : 255;
            p[3] = 255;
        }
    }
    return image;
}

// The picture as a file's bytes, written by SDL_image into memory.
std::vector<std::uint8_t> encode(const PixelImage& image, Encoding encoding) {
    auto* pixels = const_cast<std::uint8_t*>(image.rgba.data());
    // The surface borrows the pixels instead of copying them, so the image must outlive it. A row
    // is width * 4 bytes, and RGBA32 means the bytes lie in the order R, G, B, A on any platform.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    // The memory stream cannot grow, so the buffer is made larger than the raw pixels: 1024 + 4096
    // bytes for a 16 x 16 picture.
    std::vector<std::uint8_t> buffer(image.rgba.size() + 4096);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 after the stream tells SDL_image not to close it, as its position is still needed.
    const int failed =
        encoding == Encoding::Png ? IMG_SavePNG_RW(surface, out, 0) : IMG_SaveJPG_RW(surface, out, 0, 95);
    // The write position is the encoded size. It has to be read before the stream is closed.
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    // Thrown only now, when the stream and the surface have been freed.
    if (failed != 0)
        throw std::runtime_error(std::string("cannot encode the test picture: ") + IMG_GetError());
    return buffer;
}

class TextureFromBytes : public ::testing::Test {
protected:
    // Declared first, so SDL is up before the screen, sounds and loader are made and stays until
    // they are gone.
    SdlContext sdl{false};
    std::unique_ptr<SdlScreen> screen = SdlScreen::offscreen(16, 16);
    SdlSoundPlayer sounds;
    SdlAssetLoader loader{screen->device(), sounds};
};

TEST_F(TextureFromBytes, DecodesPngAndJpegIntoTexturesThatDraw) {
    for (const Encoding encoding : {Encoding::Png, Encoding::Jpeg}) {
        SCOPED_TRACE(encoding == Encoding::Png ? "PNG" : "JPEG");
        const auto texture = loader.textureFromBytes(encode(halves(16, 16), encoding), "http://127.0.0.1/p");
        ASSERT_EQ(texture->width(), 16);
        ASSERT_EQ(texture->height(), 16);

        auto& device = screen->device();
        device.beginFrame(0x000000);
        // One quad over the 16 x 16 screen with the whole texture on it. White vertices leave the
        // texture's colours as they are.
        const std::array<engine::Vertex, 4> whole{engine::Vertex{0, 0, 255, 255, 255, 255, 0.f, 0.f},
                                                  engine::Vertex{16, 0, 255, 255, 255, 255, 1.f, 0.f},
                                                  engine::Vertex{16, 16, 255, 255, 255, 255, 1.f, 1.f},
                                                  engine::Vertex{0, 16, 255, 255, 255, 255, 0.f, 1.f}};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
        device.drawTriangles(texture.get(), whole, kIndices, engine::BlendMode::Normal);
        device.endFrame();
        const PixelImage drawn = readPixels(device.renderer());
        // JPEG is lossy: the halves need only be clearly red and clearly blue.
        const std::uint8_t* left = drawn.at(3, 8);
        // Columns 3 and 12 lie well inside the halves, which meet at column 8, where JPEG may
        // blend the colours.
        const std::uint8_t* right = drawn.at(12, 8);
        EXPECT_GT(left[0], 200);
        EXPECT_LT(left[2], 50);
        EXPECT_LT(right[0], 50);
        EXPECT_GT(right[2], 200);
    }
}

TEST_F(TextureFromBytes, RefusesWhatIsNotAPictureItMayDecode) {
    const std::vector<std::uint8_t> png = encode(halves(4, 4), Encoding::Png);
    // Signature and a header chunk claiming 100000 x 100000, then nothing: must be judged unread.
    std::vector<std::uint8_t> huge(png.begin(), png.begin() + 33);
    // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, highest byte first;
    // 0x000186a0 is 100000.
    for (const int at : {16, 20}) {
        huge[at] = 0x00, huge[at + 1] = 0x01, huge[at + 2] = 0x86, huge[at + 3] = 0xa0;
    }
    // The cut-short picture keeps a sound 4 x 4 header, so it passes the size check and fails in
    // decoding. The 2049 cases are one over the limit on one side and a single pixel on the other,
    // so each side must be checked by itself, not the area.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* problem;
    } cases[] = {
        {"nothing", {}, "not a PNG or JPEG"},
        {"text", {'<', 'h', 't', 'm', 'l', '>'}, "not a PNG or JPEG"},
        {"cut short", {png.begin(), png.begin() + 40}, "broken picture"},
        {"claims a huge size", huge, "100000x100000 is larger than 2048x2048"},
        {"PNG one pixel too wide", encode(halves(2049, 1), Encoding::Png), "2049x1 is larger than 2048x2048"},
        {"JPEG one pixel too tall", encode(halves(1, 2049), Encoding::Jpeg),
         "1x2049 is larger than 2048x2048"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            loader.textureFromBytes(c.bytes, "http://127.0.0.1/bad.png");
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& error) {
            EXPECT_THAT(error.what(), AllOf(HasSubstr("http://127.0.0.1/bad.png"), HasSubstr(c.problem)));
        }
    }
}

}  // namespace
}  // namespace veltrino::sdl
