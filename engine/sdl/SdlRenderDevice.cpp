/*
 * Draws the engine's triangle batches through an SDL_Renderer and makes the textures they use.
 * With a hardware renderer each batch goes to SDL whole; in software, drawTriangles picks out the
 * upright quads and copyQuad copies them as rects, blitting scaled ones straight onto the target
 * surface. beginFrame has to come first, since it finds that surface for the frame. Because SDL
 * queues its drawing while those blits happen at once, queued_ records when SDL must be flushed
 * first to keep the painting order. The shared counter alive_ holds the texture bytes, and its
 * existence tells textures that the device is still there.
 */
#include "engine/sdl/SdlRenderDevice.h"

#include "engine/sdl/ScaledCopies.h"
#include "engine/sdl/TintedBlit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace veltrino::sdl {

namespace {

// Scaled copies of all textures together stay under this.
constexpr std::size_t kScaledCopiesBytes = std::size_t{24} << 20;

// Widened before multiplying, so a large size does not overflow int. A 1024 by 1024 texture counts
// as 4,194,304 bytes.
std::size_t pixelBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Holds the device's state only through weak pointers, so it may outlive the device. Once the
// device is gone the destructor leaves the SDL texture alone, because SDL destroys a renderer's
// textures along with the renderer.
class SdlTexture final : public engine::Texture {
public:
    SdlTexture(SDL_Texture* texture, int width, int height, std::uint64_t id,
               std::weak_ptr<std::size_t> rendererAlive, std::weak_ptr<ScaledCopies> copies)
        : texture_(texture),
          width_(width),
          height_(height),
          id_(id),
          rendererAlive_(std::move(rendererAlive)),
          copies_(std::move(copies)) {}
    ~SdlTexture() override {
        // Scaled copies are kept by id, so they go with their texture. With a hardware renderer
        // there is no cache and the lock yields null.
        if (const auto copies = copies_.lock()) copies->forget(id_);
        if (const auto textureBytes = rendererAlive_.lock()) {
            *textureBytes -= pixelBytes(width_, height_);
            SDL_DestroyTexture(texture_);
        }
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }
    [[nodiscard]] SDL_Texture* texture() const { return texture_; }
    [[nodiscard]] std::uint64_t id() const { return id_; }

private:
    SDL_Texture* texture_;
    int width_;
    int height_;
    std::uint64_t id_;
    std::weak_ptr<std::size_t> rendererAlive_;
    std::weak_ptr<ScaledCopies> copies_;
};

SDL_BlendMode toSdl(engine::BlendMode blend) {
    return blend == engine::BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Six indices making a quad in the painter's order (top left, top right, bottom left, bottom right),
// upright, unflipped and of one colour.
bool isUprightQuad(std::span<const engine::Vertex> vertices, std::span<const int> q) {
    const auto base = static_cast<std::size_t>(q[0]);
    // The first index is checked against the vertex count, and the other five are tied to it, so
    // this one test covers all the reads below. Indices 4, 5, 6, 5, 7, 6 pass when at least eight
    // vertices exist.
    if (q[0] < 0 || base + 4 > vertices.size() || q[1] != q[0] + 1 || q[2] != q[0] + 2 || q[3] != q[0] + 1 ||
        q[4] != q[0] + 3 || q[5] != q[0] + 2) {
        return false;
    }
    const engine::Vertex& tl = vertices[base];
    const engine::Vertex& tr = vertices[base + 1];
    const engine::Vertex& bl = vertices[base + 2];
    const engine::Vertex& br = vertices[base + 3];
    const auto sameColour = [&](const engine::Vertex& v) {
        return v.r == tl.r && v.g == tl.g && v.b == tl.b && v.a == tl.a;
    };
    // Compared exactly, so the slightest rotation or skew sends the quad to the triangle path.
    // Positions must strictly grow, which rejects empty and mirrored quads, while texture
    // coordinates may be equal, as when one texel is stretched over a box.
    return tl.y == tr.y && bl.y == br.y && tl.x == bl.x && tr.x == br.x && tr.x > tl.x && bl.y > tl.y &&
           tl.v == tr.v && bl.v == br.v && tl.u == bl.u && tr.u == br.u && tr.u >= tl.u && bl.v >= tl.v &&
           sameColour(tr) && sameColour(bl) && sameColour(br);
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer), alive_(std::make_shared<std::size_t>(0)), givenTarget_(target) {
    SDL_RendererInfo info;
    // If SDL cannot describe the renderer it is treated as hardware: no scaled copies are kept and
    // every batch goes out as geometry.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_) scaledCopies_ = std::make_shared<ScaledCopies>(kScaledCopiesBytes);
}

// Members are destroyed in reverse order, so white_ goes while alive_ still exists and frees its
// SDL texture. The renderer must therefore still be there at this point.
SdlRenderDevice::~SdlRenderDevice() = default;

std::shared_ptr<engine::Texture> SdlRenderDevice::createTexture(int width, int height,
                                                                const std::uint8_t* rgba) {
    // In software, streaming textures are plain surfaces whose pixels the scaled copies can read.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                          software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        throw std::runtime_error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " texture: " + SDL_GetError());
    }
    // Ids count up from 1 and are not reused, so a scaled copy kept under one id cannot be taken
    // for another texture's.
    auto result =
        std::make_shared<SdlTexture>(texture, width, height, ++lastTextureId_, alive_, scaledCopies_);
    *alive_ += pixelBytes(width, height);
    // The rows of rgba must be tightly packed, width * 4 bytes each, with no padding.
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return result;
}

std::size_t SdlRenderDevice::textureBytes() const { return *alive_; }

std::size_t SdlRenderDevice::scaledCopyBytes() const { return scaledCopies_ ? scaledCopies_->bytes() : 0; }

void SdlRenderDevice::beginFrame(std::uint32_t clearRgb) {
    // The colour is 0xRRGGBB and each cast keeps the low byte: 0x336699 gives 0x33, 0x66 and 0x99.
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(clearRgb >> 16), static_cast<Uint8>(clearRgb >> 8),
                           static_cast<Uint8>(clearRgb), 255);
    SDL_RenderClear(renderer_);
    // SDL may only have queued the clear. Without this mark, a blit that opens the frame would be
    // wiped when the clear ran later.
    queued_ = true;
    if (software_) {
        // A window's surface is made anew when the window is resized.
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        // With neither a given surface nor a window the target is null, and copyQuad then leaves
        // scaling to SDL.
        target_ = givenTarget_ != nullptr ? givenTarget_
                  : window != nullptr     ? SDL_GetWindowSurface(window)
                                          : nullptr;
    }
}

void SdlRenderDevice::drawTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                                    std::span<const int> indices, engine::BlendMode blend) {
    if (vertices.empty()) return;
    // Untextured geometry goes through a white pixel: the software renderer ignores additive blending
    // on plain triangles, and one path for both keeps every renderer alike.
    if (texture == nullptr) {
        if (!white_) {
            constexpr std::uint8_t kWhite[4] = {255, 255, 255, 255};
            white_ = createTexture(1, 1, kWhite);
        }
        texture = white_.get();
    }
    // An unchecked cast: textures passed in must come from createTexture of an SdlRenderDevice.
    const auto& drawn = *static_cast<const SdlTexture*>(texture);
    SDL_SetTextureBlendMode(drawn.texture(), toSdl(blend));
    if (!software_) {
        drawGeometry(drawn.texture(), vertices, indices);
        return;
    }
    // Upright quads as rects, the rest as triangles between them, in the order given.
    std::size_t pending = 0;
    // Indices before pending are already drawn. With 18 indices and only the middle six upright,
    // the quad at 6 first sends 0 to 5 as triangles, is copied itself and moves pending to 12; 12
    // to 17 follow after the loop.
    std::size_t at = 0;
    for (; at + 6 <= indices.size(); at += 6) {
        const std::span<const int> quad = indices.subspan(at, 6);
        if (!isUprightQuad(vertices, quad)) continue;
        if (at > pending) drawGeometry(drawn.texture(), vertices, indices.subspan(pending, at - pending));
        const auto topLeft = static_cast<std::size_t>(quad[0]);
        copyQuad(drawn, vertices[topLeft], vertices[topLeft + 3], blend);
        pending = at + 6;
    }
    if (pending < indices.size()) drawGeometry(drawn.texture(), vertices, indices.subspan(pending));
}

void SdlRenderDevice::drawGeometry(SDL_Texture* texture, std::span<const engine::Vertex> vertices,
                                   std::span<const int> indices) {
    // Positions, colours and coordinates are read from the same array, each with the whole vertex
    // as its stride. The span must not be empty, which drawTriangles sees to.
    constexpr int stride = sizeof(engine::Vertex);
    const auto* base = reinterpret_cast<const std::byte*>(vertices.data());
    // The vertex's r, g, b, a bytes are laid out as an SDL_Color.
    const auto* colors = reinterpret_cast<const SDL_Color*>(base + offsetof(engine::Vertex, r));
    const auto* uvs = reinterpret_cast<const float*>(base + offsetof(engine::Vertex, u));
    queued_ = true;
    SDL_RenderGeometryRaw(renderer_, texture, &vertices.front().x, stride, colors, stride, uvs, stride,
                          static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
                          static_cast<int>(indices.size()), static_cast<int>(sizeof(int)));
}

void SdlRenderDevice::copyQuad(const engine::Texture& from, const engine::Vertex& tl,
                               const engine::Vertex& br, engine::BlendMode blend) {
    // Fully transparent leaves every pixel as it was, in either blend mode.
    if (tl.a == 0) return;
    const auto& texture = static_cast<const SdlTexture&>(from);
    const auto tw = static_cast<float>(texture.width());
    const auto th = static_cast<float>(texture.height());
    // Texture coordinates become whole texels, at least one each way: on a texture 64 wide, u from
    // 0.25 to 0.5 reads 16 texels from x 16.
    const SDL_Rect source{static_cast<int>(std::lround(tl.u * tw)), static_cast<int>(std::lround(tl.v * th)),
                          std::max(1, static_cast<int>(std::lround((br.u - tl.u) * tw))),
                          std::max(1, static_cast<int>(std::lround((br.v - tl.v) * th)))};
    const SDL_FRect target{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    // The renderer draws copies at whole pixels, cutting the fractions off.
    const auto width = static_cast<int>(target.w);
    const auto height = static_cast<int>(target.h);
    // A quad that is 32.7 wide counts as 32, so from a 32 texel source of matching height it needs
    // no scaled copy and goes through SDL.
    if (target_ != nullptr && (width != source.w || height != source.h)) {
        if (SDL_Surface* copy = scaledCopies_->get(texture.id(), texture.texture(), source, width, height)) {
            // What SDL has queued belongs beneath this blit, so it is carried out first. A run of
            // blits flushes only once.
            if (queued_) SDL_RenderFlush(renderer_);
            queued_ = false;
            blitTinted(*copy, *target_, static_cast<int>(target.x), static_cast<int>(target.y),
                       Tint{tl.r, tl.g, tl.b, tl.a}, blend);
            return;
        }
    }
    // The tint stays on the SDL texture after the copy, so it is set anew for each quad.
    SDL_SetTextureColorMod(texture.texture(), tl.r, tl.g, tl.b);
    SDL_SetTextureAlphaMod(texture.texture(), tl.a);
    SDL_RenderCopyF(renderer_, texture.texture(), &source, &target);
    queued_ = true;
}

void SdlRenderDevice::endFrame() {
    // Carries out what is still queued so that the target holds the whole frame; showing it is
    // left to SdlScreen::present.
    SDL_RenderFlush(renderer_);
    queued_ = false;
}

int SdlRenderDevice::outputWidth() const {
    int width = 0;
    SDL_GetRendererOutputSize(renderer_, &width, nullptr);
    return width;
}

int SdlRenderDevice::outputHeight() const {
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, nullptr, &height);
    return height;
}

}  // namespace veltrino::sdl
