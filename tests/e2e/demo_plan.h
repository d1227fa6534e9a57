#pragma once

#include "tests/e2e/game_script.h"

#include <vector>

namespace veltrino::e2e {

// The demo's whole game, turn by turn: through the end of stage 1, a life lost to a wrong pad on
// each side, both outcomes of the redemption challenge and every power-up bought with coins; the
// starter runs out of free coins and buys a pack; the other player loses its last life.
std::vector<TurnPlan> demoPlan();

}  // namespace veltrino::e2e
