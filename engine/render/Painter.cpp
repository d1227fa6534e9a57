/*
 * Turns meshes in object space into batches in output pixels. drawTriangles checks a mesh,
 * transforms it by the top state, clips it and appends it to the pending batch; flush sends that
 * batch when texture or blend mode changes, and at the end of the frame. begin must come first in
 * a frame and end last, with each push and pushClip matched by its pop.
 */
#include "engine/render/Painter.h"

#include "engine/render/TriangleClip.h"

#include <algorithm>

namespace veltrino::engine {

void Painter::begin(const Matrix& rootToOutput) {
    // The root state stays at the bottom of the stack; pop never removes it, so states_.back() is
    // valid even after one pop too many.
    states_.assign(1, State{rootToOutput, 1.f});
    clips_.clear();
    vertices_.clear();
    indices_.clear();
    drawCalls_ = 0;
}

void Painter::end() { flush(); }

void Painter::push(const Matrix& local, float alpha) {
    const State& top = states_.back();
    states_.push_back(State{top.transform * local, top.alpha * alpha});
}

void Painter::pop() {
    if (states_.size() > 1) states_.pop_back();
}

void Painter::pushClip(const Rect& local) {
    // Stored in output pixels, so later pushes do not affect it.
    Rect clip = transform().apply(local);
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        const float left = std::max(clip.x, outer.x), top = std::max(clip.y, outer.y);
        const float right = std::min(clip.right(), outer.right()),
                    bottom = std::min(clip.bottom(), outer.bottom());
        // Clips that do not meet get size zero, not a negative one: 0..100 inside 150..200 would
        // give a width of -50.
        clip = Rect{left, top, std::max(0.f, right - left), std::max(0.f, bottom - top)};
    }
    clips_.push_back(clip);
}

void Painter::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void Painter::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const int> indices, BlendMode blend) {
    if (vertices.empty() || indices.empty()) return;
    const int count = static_cast<int>(vertices.size());
    for (const int index : indices) {
        // A bad index would make the device read past the batch; drop the whole mesh instead.
        if (index < 0 || index >= count) return;
    }
    if (texture != texture_ || blend != blend_) {
        // Must run before the new texture and blend are stored, since flush sends the old batch
        // with the current ones.
        flush();
        texture_ = texture;
        blend_ = blend;
    }
    const State& state = states_.back();
    transformed_.clear();
    for (const Vertex& v : vertices) {
        Vertex out = v;
        const Point p = state.transform.apply(Point{v.x, v.y});
        out.x = p.x;
        out.y = p.y;
        // Inherited alpha scales the 0..1 value: a vertex alpha of 255 under 0.5 passes 0.5 to
        // toByte.
        out.a = Color::toByte(v.a / 255.f * state.alpha);
        transformed_.push_back(out);
    }
    std::span<const Vertex> drawn = transformed_;
    if (!clips_.empty()) {
        // clipTriangles appends to its outputs, so the previous mesh has to be cleared out first.
        clipped_.clear();
        clippedIndices_.clear();
        clipTriangles(transformed_, indices, clips_.back(), clipped_, clippedIndices_);
        drawn = clipped_;
        indices = clippedIndices_;
        if (indices.empty()) return;
    }
    // Indices count from the mesh's own first vertex; with 4 vertices already batched, 0..3 become
    // 4..7.
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), drawn.begin(), drawn.end());
    for (const int index : indices) indices_.push_back(base + index);
}

void Painter::drawRegion(const TextureRegion& region, const Rect& destination, Color tint, BlendMode blend) {
    if (!region.texture || region.texture->width() <= 0 || region.texture->height() <= 0) return;
    const float tw = static_cast<float>(region.texture->width());
    const float th = static_cast<float>(region.texture->height());
    // Pixels to texture fractions: x 64 and width 32 in a texture 256 wide give 0.25 and 0.375.
    const float u0 = static_cast<float>(region.x) / tw, u1 = static_cast<float>(region.x + region.width) / tw;
    const float v0 = static_cast<float>(region.y) / th,
                v1 = static_cast<float>(region.y + region.height) / th;
    const Vertex quad[] = {
        {destination.x, destination.y, tint.r, tint.g, tint.b, tint.a, u0, v0},
        {destination.right(), destination.y, tint.r, tint.g, tint.b, tint.a, u1, v0},
        {destination.x, destination.bottom(), tint.r, tint.g, tint.b, tint.a, u0, v1},
        {destination.right(), destination.bottom(), tint.r, tint.g, tint.b, tint.a, u1, v1},
    };
    // isUprightQuad in TriangleClip.cpp looks for exactly this order; another one would send
    // clipped quads down the slower triangle path.
    static constexpr int kQuadIndices[] = {0, 1, 2, 1, 3, 2};
    drawTriangles(region.texture.get(), quad, kQuadIndices, blend);
}

void Painter::flush() {
    // Keeps an empty batch from costing a device call.
    if (indices_.empty()) return;
    device_.drawTriangles(texture_, vertices_, indices_, blend_);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace veltrino::engine
