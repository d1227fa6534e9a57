#pragma once

#include "app/helpers/model/BeatRecord.h"
#include "app/helpers/model/CurrentGameManager.h"
#include "engine/core/Rect.h"
#include "tests/support/scenario/BonusCoins.h"
#include "tests/support/scenario/Scenario.h"

#include <string>
#include <string_view>

namespace veltrino::support {

[[nodiscard]] app::BeatRecord turnBeat(int pad, double millis);
[[nodiscard]] app::BeatRecord turnPause(double millis);

// The signed-in player 42, "dancer" (Facebook name "Dana Dancer").
void signInPlayer(Scenario& game, bool withName = true);

// The current game state reset to a fresh one, for the test to fill.
app::CurrentGameManager& freshGame();

// Shows the screen by name, as the screen before it would, and lets it slide in.
void showTurnFlowScreen(Scenario& game, std::string_view name);

[[nodiscard]] engine::Point centreOf(Scenario& game, std::string_view name);
void tapOn(Scenario& game, std::string_view name);

// The offscreen shot differs from the window background at that stage point.
[[nodiscard]] bool drawnAt(const std::string& png, engine::Point at);

}  // namespace veltrino::support
