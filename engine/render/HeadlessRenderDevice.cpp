/*
 * Stands in for a graphics device by keeping each draw call as a batch until the next beginFrame,
 * and by making textures that have a size but store no pixels.
 */
#include "engine/render/HeadlessRenderDevice.h"

#include <stdexcept>
#include <string>

namespace veltrino::engine {
namespace {

class HeadlessTexture final : public Texture {
public:
    HeadlessTexture(int width, int height) : width_(width), height_(height) {}
    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }

private:
    int width_, height_;
};

}  // namespace

std::shared_ptr<Texture> HeadlessRenderDevice::createTexture(int width, int height,
                                                             const std::uint8_t* rgba) {
    // Refuses bad input even though the pixels are never read.
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        throw std::invalid_argument("texture of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " without pixels");
    }
    return std::make_shared<HeadlessTexture>(width, height);
}

void HeadlessRenderDevice::beginFrame(std::uint32_t clearRgb) {
    clearRgb_ = clearRgb;
    // Batches from the previous frame last until here, so they can still be read after endFrame.
    batches_.clear();
}

void HeadlessRenderDevice::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                         std::span<const int> indices, BlendMode blend) {
    // Vertices and indices are copied because the spans need not outlive the call; the texture
    // pointer is kept without ownership.
    batches_.push_back(
        Batch{texture, blend, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
}

}  // namespace veltrino::engine
