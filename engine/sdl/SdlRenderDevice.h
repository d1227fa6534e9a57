#pragma once

#include "engine/render/RenderDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace veltrino::sdl {

class ScaledCopies;

// The engine's RenderDevice on an SDL_Renderer, windowed or on a software surface alike: every batch
// is one SDL_RenderGeometryRaw call reading the engine's vertices in place. In software, scaled
// upright quads are blitted by the device itself onto the surface the renderer draws on: `target`
// for a renderer on a surface, the window's surface otherwise. Owns neither.
class SdlRenderDevice final : public engine::RenderDevice {
public:
    explicit SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    std::shared_ptr<engine::Texture> createTexture(int width, int height, const std::uint8_t* rgba) override;
    void beginFrame(std::uint32_t clearRgb) override;
    void drawTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                       std::span<const int> indices, engine::BlendMode blend) override;
    void endFrame() override;
    [[nodiscard]] int outputWidth() const override;
    [[nodiscard]] int outputHeight() const override;

    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    // The pixels of the textures alive now, as 32-bit RGBA, and of the software renderer's scaled copies.
    [[nodiscard]] std::size_t textureBytes() const;
    [[nodiscard]] std::size_t scaledCopyBytes() const;

private:
    void drawGeometry(SDL_Texture* texture, std::span<const engine::Vertex> vertices,
                      std::span<const int> indices);
    // SDL's software rasteriser faults on some textured triangles drawn at exactly the texture's size,
    // so there upright quads are copied as rects (blits it handles well), scaled ones from a kept
    // scaled copy; given by their top left and bottom right corners.
    void copyQuad(const engine::Texture& texture, const engine::Vertex& topLeft,
                  const engine::Vertex& bottomRight, engine::BlendMode blend);

    SDL_Renderer* renderer_;
    // Textures may outlive the renderer (an asset store released late); they check this first. It
    // holds what the live textures take.
    std::shared_ptr<std::size_t> alive_;
    std::shared_ptr<ScaledCopies> scaledCopies_;  // software only
    std::shared_ptr<engine::Texture> white_;
    std::uint64_t lastTextureId_ = 0;
    bool software_ = false;
    SDL_Surface* givenTarget_;
    SDL_Surface* target_ = nullptr;  // this frame's, in software
    bool queued_ = false;            // drawing SDL has yet to do, which goes before the device's own
};

}  // namespace veltrino::sdl
