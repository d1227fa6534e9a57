#pragma once

#include <memory>
#include <string>

#include "engine/formats/ParticleDescription.h"
#include "engine/render/TextureRegion.h"

namespace veltrino::engine {
class ParticleEmitter;
class Random;
}  // namespace veltrino::engine

namespace veltrino::app {

class GameAssets;

// One kind of particle effect, parsed once: each make() is a new emitter of it, not yet emitting,
// seeded from `random` so a seeded run replays its particles too.
class ParticleEffect {
public:
    ParticleEffect(engine::ParticleDescription description, engine::TextureRegion texture,
                   engine::Random& random)
        : description_(std::move(description)), texture_(std::move(texture)), random_(&random) {}

    [[nodiscard]] std::shared_ptr<engine::ParticleEmitter> make() const;

private:
    engine::ParticleDescription description_;
    engine::TextureRegion texture_;
    engine::Random* random_;
};

// The effect of that description with the texture of that name.
[[nodiscard]] ParticleEffect particleEffect(const GameAssets& assets, const std::string& xml,
                                            const char* texture, engine::Random& random);

// The board's three effects, each its description with the texture of the same stem.
struct BoardEffects {
    ParticleEffect ButtonGlow;     // the blue light over a lit pad
    ParticleEffect FireBeatsGlow;  // flames over a lit pad, for beats recorded with FireBeats
    ParticleEffect SlidePex;       // the trail drawn from pad to pad along a slide

    BoardEffects(const GameAssets& assets, engine::Random& random);
};

}  // namespace veltrino::app
