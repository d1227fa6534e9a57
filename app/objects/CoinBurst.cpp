/*
 * Creates a coin particle emitter, puts it on the layer and the juggler, and has it take itself
 * off both when it completes.
 */
#include "app/objects/CoinBurst.h"

#include <memory>

#include "app/core/GameAssets.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Random.h"
#include "engine/display/Sprite.h"
#include "engine/formats/PexParser.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/time/Juggler.h"

namespace veltrino::app {

void burstCoins(const GameAssets& assets, engine::Juggler& juggler, engine::Random& random,
                engine::Sprite& layer, engine::Point at, double seconds) {
    auto burst = std::make_shared<engine::ParticleEmitter>(engine::parsePex(assets.coinExplosionPexXML()),
                                                           assets.store().getTexture("coinExplosionPex"),
                                                           random.nextSeed());
    burst->setName("coinBurst");
    burst->setTouchable(false);
    burst->setEmitterPosition(at.x, at.y);
    layer.addChild(burst);
    juggler.add(burst);
    // A strong pointer here would make the emitter own itself through its own callback. The
    // juggler is held by reference, so it has to outlive the burst.
    burst->onComplete([&juggler, weak = std::weak_ptr<engine::ParticleEmitter>(burst)] {
        // Holds the emitter alive while the juggler and the layer let go of it.
        const auto done = weak.lock();
        if (!done) return;
        juggler.remove(done.get());
        done->removeFromParent();
    });
    burst->start(seconds);
}

}  // namespace veltrino::app
