#pragma once

#include <memory>
#include <string_view>

#include "app/objects/CoinsDisplayObject.h"

namespace veltrino::engine {
class Screen;
}

// The bars every turn-flow screen carries, made alike.
namespace veltrino::app {

class AdsPurchasesHelper;
class AlertDialogs;
class AnalyticsHelper;
class CurrentGameManager;
class GameAssets;
class PlayerStatsObject;
class ProfileStore;
struct DeviceServices;
struct GameServiceAccess;
struct OutsideServices;

// The two players of the current game along the bottom of `screen`, the player with `lives`.
std::shared_ptr<PlayerStatsObject> addStatsBar(engine::Screen& screen, const GameAssets& assets,
                                               const OutsideServices& outside, AnalyticsHelper& analytics,
                                               const CurrentGameManager& game, const ProfileStore& store,
                                               int lives);

// The coin counter in the top right corner of `screen`, which it records as `screenName`.
std::shared_ptr<CoinsDisplayObject> addCoinCounter(engine::Screen& screen,
                                                   const CoinsDisplayObject::Uses& uses,
                                                   std::string_view screenName,
                                                   CoinsDisplayObject::State state);

}  // namespace veltrino::app
