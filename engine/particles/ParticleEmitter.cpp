/*
 * Draws the live particles as one batch of textured, tinted and rotated quads, and reports the
 * area they cover. ParticleSystem moves the particles; the code here only reads them, in the
 * system's own space. Drawing and bounds take the height ratio from the same helper, so they agree
 * on a particle's shape. The vertex and index buffers are refilled on each draw and kept as
 * members to reuse their memory.
 */
#include "engine/particles/ParticleEmitter.h"

#include "engine/core/Color.h"
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace veltrino::engine {
namespace {

// Height over width of a drawn particle: the texture's own shape.
float aspectOf(const TextureRegion& region) {
    return region.width > 0 && region.height > 0 ? static_cast<float>(region.height) / region.width : 1.f;
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleDescription description, TextureRegion texture, std::uint32_t seed)
    : ParticleSystem(std::move(description), seed), texture_(std::move(texture)) {
    setTouchable(false);
    // Reads settings() because `description` has already been moved into the base.
    setBlendMode(settings().additive() ? BlendMode::Add : BlendMode::Normal);
}

Rect ParticleEmitter::boundsIn(const Matrix& toSpace) const {
    const std::span<const Particle> live = particles();
    if (live.empty()) return toSpace.apply(Rect{emitterX(), emitterY(), 0.f, 0.f});
    const float aspect = aspectOf(texture_);
    Rect all{};
    bool first = true;
    for (const Particle& p : live) {
        // Half the diagonal reaches the corners at any rotation.
        const float reach = 0.5f * p.size * std::sqrt(1.f + aspect * aspect);
        // With size 10 and aspect 2 the quad is 10 by 20, reach is about 11.18 and the box is
        // about 22.36 on each side.
        const Rect box{p.x - reach, p.y - reach, 2.f * reach, 2.f * reach};
        // The first box replaces the default rect, so that one never counts as part of the covered
        // area.
        all = first ? box : all.united(box);
        first = false;
    }
    return toSpace.apply(all);
}

void ParticleEmitter::draw(Painter& painter) {
    const std::span<const Particle> live = particles();
    if (live.empty()) return;
    const Texture* texture = texture_.texture.get();
    float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
    // A zero-sized texture would divide by zero, so it is drawn as no texture. Otherwise pixels
    // become fractions: a region at x 64, 32 wide, in a 256-wide texture runs from 0.25 to 0.375.
    if (texture != nullptr && texture->width() > 0 && texture->height() > 0) {
        const auto tw = static_cast<float>(texture->width());
        const auto th = static_cast<float>(texture->height());
        u0 = static_cast<float>(texture_.x) / tw;
        u1 = static_cast<float>(texture_.x + texture_.width) / tw;
        v0 = static_cast<float>(texture_.y) / th;
        v1 = static_cast<float>(texture_.y + texture_.height) / th;
    } else {
        texture = nullptr;
    }
    const float aspect = aspectOf(texture_);

    vertices_.clear();
    indices_.clear();
    for (const Particle& p : live) {
        const float halfW = 0.5f * p.size;
        const float halfH = halfW * aspect;
        const float cosR = std::cos(p.rotation);
        const float sinR = std::sin(p.rotation);
        const Color tint{Color::toByte(p.color.r), Color::toByte(p.color.g), Color::toByte(p.color.b),
                         Color::toByte(p.color.a)};
        // Turns the offset (cx, cy) about the particle's centre, then moves it to the particle's
        // position.
        const auto corner = [&](float cx, float cy, float u, float v) {
            vertices_.push_back({p.x + cx * cosR - cy * sinR, p.y + cx * sinR + cy * cosR, tint.r, tint.g,
                                 tint.b, tint.a, u, v});
        };
        // Taken before the corners are added, so it is the index of this particle's first vertex;
        // the second particle starts at 4.
        const int base = static_cast<int>(vertices_.size());
        corner(-halfW, -halfH, u0, v0);
        corner(halfW, -halfH, u1, v0);
        corner(-halfW, halfH, u0, v1);
        corner(halfW, halfH, u1, v1);
        // Two triangles share the edge between corners 1 and 2, so the corner order above must
        // stay; base 4 gives 4, 5, 6 and 5, 7, 6.
        for (const int i : {0, 1, 2, 1, 3, 2}) indices_.push_back(base + i);
    }
    painter.drawTriangles(texture, vertices_, indices_, blendMode());
}

}  // namespace veltrino::engine
