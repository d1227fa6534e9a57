#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureRegion.h"

#include <cstdint>
#include <vector>

namespace veltrino::engine {

// A particle system on the display tree: each particle is the texture drawn as a square of its size
// (the texture's aspect kept), turned by its rotation and tinted by its colour, additively when the
// description blends that way. It takes no touches. Register it with a juggler to make it move:
//   auto glow = std::make_shared<ParticleEmitter>(description, assets.texture("buttonGlowPex"),
//   random.nextSeed()); layer.addChild(glow); juggler.add(glow); glow->setEmitterPosition(x, y);
//   glow->start();
class ParticleEmitter final : public DisplayObject, public ParticleSystem {
public:
    ParticleEmitter(ParticleDescription description, TextureRegion texture, std::uint32_t seed);

    // Covers every live particle whatever its rotation; an empty rect at the emitter when none lives.
    [[nodiscard]] Rect boundsIn(const Matrix& toSpace) const override;

protected:
    void draw(Painter& painter) override;

private:
    TextureRegion texture_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace veltrino::engine
