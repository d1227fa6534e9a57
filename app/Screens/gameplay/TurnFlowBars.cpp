/*
 * Builds a bar, adds it to the screen and hands it back. Screen and caller then share ownership,
 * so the caller can go on updating the bar while it is displayed.
 */
#include "app/Screens/gameplay/TurnFlowBars.h"

#include "app/core/AppServices.h"
#include "app/objects/PlayerStatsObject.h"
#include "engine/screens/Screen.h"

namespace veltrino::app {

std::shared_ptr<PlayerStatsObject> addStatsBar(engine::Screen& screen, const GameAssets& assets,
                                               const OutsideServices& outside, AnalyticsHelper& analytics,
                                               const CurrentGameManager& game, const ProfileStore& store,
                                               int lives) {
    // The bar gets the screen's own juggler, so what it animates there advances with that screen.
    auto stats =
        PlayerStatsObject::forCurrentGame({assets, outside, screen.juggler(), analytics, game}, store, lives);
    screen.addChild(stats);
    return stats;
}

std::shared_ptr<CoinsDisplayObject> addCoinCounter(engine::Screen& screen,
                                                   const CoinsDisplayObject::Uses& uses,
                                                   std::string_view screenName,
                                                   CoinsDisplayObject::State state) {
    // The counter is given the screen's owner as well as its name, so the screen must have its
    // owner by now.
    auto counter = std::make_shared<CoinsDisplayObject>(uses, screen.owner(), screenName, state);
    screen.addChild(counter);
    return counter;
}

}  // namespace veltrino::app
