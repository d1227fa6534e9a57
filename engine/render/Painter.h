#pragma once

#include "engine/core/Color.h"
#include "engine/core/Matrix.h"
#include "engine/core/Rect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureRegion.h"

#include <span>
#include <vector>

namespace veltrino::engine {

// What display objects draw with while the renderer walks the tree. It holds the transform and alpha
// inherited down to the object being drawn and merges consecutive triangles of one texture and blend
// mode into a single device call. Custom drawables (particles) call drawTriangles from their draw().
class Painter {
public:
    explicit Painter(RenderDevice& device) : device_(device) {}

    // Starts a frame whose root space maps to output pixels through `rootToOutput`.
    void begin(const Matrix& rootToOutput);
    // Sends what is still batched.
    void end();

    void push(const Matrix& local, float alpha);
    void pop();
    // Until the matching popClip(), only what lies inside `local` (the current object's space, taken
    // as the upright box around it in output pixels, and inside any outer clip) is drawn.
    void pushClip(const Rect& local);
    void popClip();
    [[nodiscard]] const Matrix& transform() const { return states_.back().transform; }
    [[nodiscard]] float alpha() const { return states_.back().alpha; }

    // Vertices in the current object's space (their alpha is multiplied by the inherited alpha);
    // indices refer to `vertices`.
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend);
    // A textured rect at `destination`, tinted; the region's pixel rect fills it.
    void drawRegion(const TextureRegion& region, const Rect& destination, Color tint, BlendMode blend);

    // Device calls since begin().
    [[nodiscard]] int drawCalls() const { return drawCalls_; }

private:
    struct State {
        Matrix transform;
        float alpha;
    };
    void flush();

    RenderDevice& device_;
    std::vector<State> states_ = std::vector<State>(1, State{Matrix{}, 1.f});
    std::vector<Rect> clips_;
    const Texture* texture_ = nullptr;
    BlendMode blend_ = BlendMode::Normal;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vertex> transformed_, clipped_;
    std::vector<int> clippedIndices_;
    int drawCalls_ = 0;
};

}  // namespace veltrino::engine
