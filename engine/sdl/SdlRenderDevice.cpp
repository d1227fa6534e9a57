#include "engine/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace veltrino::sdl {

namespace {

class SdlTexture final : public engine::Texture {
public:
    SdlTexture(SDL_Texture* texture, int width, int height, std::weak_ptr<bool> rendererAlive)
        : texture_(texture), width_(width), height_(height), rendererAlive_(std::move(rendererAlive)) {}
    ~SdlTexture() override {
        if (!rendererAlive_.expired()) SDL_DestroyTexture(texture_);
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }
    [[nodiscard]] SDL_Texture* texture() const { return texture_; }

private:
    SDL_Texture* texture_;
    int width_;
    int height_;
    std::weak_ptr<bool> rendererAlive_;
};

SDL_BlendMode toSdl(engine::BlendMode blend) {
    return blend == engine::BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer)
    : renderer_(renderer), alive_(std::make_shared<bool>(true)) {}

SdlRenderDevice::~SdlRenderDevice() = default;

std::shared_ptr<engine::Texture> SdlRenderDevice::createTexture(int width, int height,
                                                                const std::uint8_t* rgba) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        throw std::runtime_error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " texture: " + SDL_GetError());
    }
    auto result = std::make_shared<SdlTexture>(texture, width, height, alive_);
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return result;
}

void SdlRenderDevice::beginFrame(std::uint32_t clearRgb) {
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(clearRgb >> 16), static_cast<Uint8>(clearRgb >> 8),
                           static_cast<Uint8>(clearRgb), 255);
    SDL_RenderClear(renderer_);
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
    SDL_Texture* sdlTexture = static_cast<const SdlTexture*>(texture)->texture();
    SDL_SetTextureBlendMode(sdlTexture, toSdl(blend));
    constexpr int stride = sizeof(engine::Vertex);
    const auto* base = reinterpret_cast<const std::byte*>(vertices.data());
    // The vertex's r, g, b, a bytes are laid out as an SDL_Color.
    const auto* colors = reinterpret_cast<const SDL_Color*>(base + offsetof(engine::Vertex, r));
    const auto* uvs = reinterpret_cast<const float*>(base + offsetof(engine::Vertex, u));
    SDL_RenderGeometryRaw(renderer_, sdlTexture, &vertices.front().x, stride, colors, stride, uvs, stride,
                          static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
                          static_cast<int>(indices.size()), static_cast<int>(sizeof(int)));
}

void SdlRenderDevice::endFrame() { SDL_RenderFlush(renderer_); }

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
