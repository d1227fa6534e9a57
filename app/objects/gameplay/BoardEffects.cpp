/*
 * Parses three particle descriptions once, pairs each with its texture and builds new emitters
 * from the stored pair on demand.
 */
#include "app/objects/gameplay/BoardEffects.h"

#include "app/core/GameAssets.h"
#include "engine/assets/AssetStore.h"
#include "engine/formats/PexParser.h"
#include "engine/particles/ParticleEmitter.h"

namespace veltrino::app {

ParticleEffect particleEffect(const GameAssets& assets, const std::string& xml, const char* texture) {
    return {engine::parsePex(xml), assets.store().getTexture(texture)};
}

std::shared_ptr<engine::ParticleEmitter> ParticleEffect::make() const {
    auto emitter = std::make_shared<engine::ParticleEmitter>(description_, texture_);
    // The emitters show over the pads, so they must not take the touches meant for the pads below.
    emitter->setTouchable(false);
    return emitter;
}

BoardEffects::BoardEffects(const GameAssets& assets)
    : ButtonGlow(particleEffect(assets, assets.buttonGlowPexXML(), "buttonGlowPex")),
      FireBeatsGlow(particleEffect(assets, assets.flameButtonGlowPexXML(), "flameButtonGlowPex")),
      SlidePex(particleEffect(assets, assets.slidePexXML(), "slidePex")) {}

}  // namespace veltrino::app
