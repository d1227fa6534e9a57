#pragma once

#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace veltrino::engine {

// A device with no pixels: it records what each frame asked for, so tests and headless runs can look
// at the batches.
class HeadlessRenderDevice final : public RenderDevice {
public:
    struct Batch {
        const Texture* texture;
        BlendMode blend;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    explicit HeadlessRenderDevice(int width = 720, int height = 1184) : width_(width), height_(height) {}

    std::shared_ptr<Texture> createTexture(int width, int height, const std::uint8_t* rgba) override;
    void beginFrame(std::uint32_t clearRgb) override;
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    void endFrame() override { ++framesEnded_; }
    [[nodiscard]] int outputWidth() const override { return width_; }
    [[nodiscard]] int outputHeight() const override { return height_; }
    void resize(int width, int height) { width_ = width, height_ = height; }

    // The batches of the frame begun last.
    [[nodiscard]] const std::vector<Batch>& batches() const { return batches_; }
    [[nodiscard]] std::uint32_t clearColor() const { return clearRgb_; }
    [[nodiscard]] int framesEnded() const { return framesEnded_; }

private:
    int width_, height_;
    std::vector<Batch> batches_;
    std::uint32_t clearRgb_ = 0;
    int framesEnded_ = 0;
};

}  // namespace veltrino::engine
