#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace veltrino::engine {

// One corner of a triangle: position in output pixels, straight (not premultiplied) colour, and
// texture coordinates in 0..1 of the whole texture.
struct Vertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

enum class BlendMode { Normal, Add };

class Texture {
public:
    virtual ~Texture() = default;
    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;
};

// What the renderer draws through; the SDL backend implements it, tests use HeadlessRenderDevice.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Straight (not premultiplied) RGBA8 pixels, row-major, width*height*4 bytes.
    virtual std::shared_ptr<Texture> createTexture(int width, int height, const std::uint8_t* rgba) = 0;
    // Clears the whole output, the bars around the stage included.
    virtual void beginFrame(std::uint32_t clearRgb) = 0;
    // `texture` null draws untextured (vertex colour only).
    virtual void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices, BlendMode blend) = 0;
    virtual void endFrame() = 0;
    [[nodiscard]] virtual int outputWidth() const = 0;
    [[nodiscard]] virtual int outputHeight() const = 0;
};

}  // namespace veltrino::engine
