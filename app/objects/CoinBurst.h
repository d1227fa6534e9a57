#pragma once

#include "engine/core/Point.h"

namespace veltrino::engine {
class Juggler;
class Random;
class Sprite;
}  // namespace veltrino::engine

namespace veltrino::app {

class GameAssets;

// The coin-burst particle effect emitting for `seconds` at `at` in `layer`, seeded from `random`; it
// goes from the layer once its last particle has died.
void burstCoins(const GameAssets& assets, engine::Juggler& juggler, engine::Random& random,
                engine::Sprite& layer, engine::Point at, double seconds);

}  // namespace veltrino::app
