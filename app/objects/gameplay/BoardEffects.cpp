/*
 * Turns particle descriptions and textures into effects that make emitters on demand. The XML is
 * parsed when an effect is built, so a new emitter needs only the stored description, the texture
 * and a seed.
 */
#include "app/objects/gameplay/BoardEffects.h"

#include "app/core/GameAssets.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Random.h"
#include "engine/formats/PexParser.h"
#include "engine/particles/ParticleEmitter.h"

namespace veltrino::app {

ParticleEffect particleEffect(const GameAssets& assets, const std::string& xml, const char* texture,
                              engine::Random& random) {
    return {engine::parsePex(xml), assets.store().getTexture(texture), random};
}

std::shared_ptr<engine::ParticleEmitter> ParticleEffect::make() const {
    // Each emitter advances the shared random source, so a seeded run repeats only if emitters are
    // made in the same order.
    auto emitter = std::make_shared<engine::ParticleEmitter>(description_, texture_, random_->nextSeed());
    emitter->setTouchable(false);
    return emitter;
}

BoardEffects::BoardEffects(const GameAssets& assets, engine::Random& random)
    : ButtonGlow(particleEffect(assets, assets.buttonGlowPexXML(), "buttonGlowPex", random)),
      FireBeatsGlow(particleEffect(assets, assets.flameButtonGlowPexXML(), "flameButtonGlowPex", random)),
      SlidePex(particleEffect(assets, assets.slidePexXML(), "slidePex", random)) {}

}  // namespace veltrino::app
