#pragma once

#include "app/model/CurrentGameManager.h"
#include "engine/core/Rect.h"
#include "tests/support/Beats.h"
#include "tests/support/fakes/RecordingAnalytics.h"
#include "tests/support/scenario/BonusCoins.h"
#include "tests/support/scenario/Scenario.h"

#include <string>
#include <string_view>
#include <vector>

namespace veltrino::support {

// The signed-in player 42, "dancer" (Facebook name "Dana Dancer").
void signInPlayer(Scenario& game, bool withName = true);

// The current game state reset to a fresh one, for the test to fill.
app::CurrentGameManager& freshGame();

// The bonus coins awarded so far ("award prize 317"...), once every open request has been answered.
[[nodiscard]] std::vector<std::string> awards(FakeVirtualCurrencyService& coins);

// The reports of the game's analytics, wired once per process; cleared for the test.
RecordingAnalytics& analyticsReports();
// Those reports without the tracking id.
[[nodiscard]] std::vector<std::string> reported();

// Shows the screen by name, as the screen before it would, and lets it slide in.
void showTurnFlowScreen(Scenario& game, std::string_view name);

// How many widgets of that name the screen on top holds, shown or not: a reply handled twice shows.
[[nodiscard]] std::size_t widgetsNamed(Scenario& game, std::string_view name);

[[nodiscard]] engine::Point centreOf(Scenario& game, std::string_view name);
void tapOn(Scenario& game, std::string_view name);

// The offscreen shot differs from the window background at that stage point.
[[nodiscard]] bool drawnAt(const std::string& png, engine::Point at);
// Something is drawn somewhere along the middle row of that object: for words, whose middle may be
// a space.
[[nodiscard]] bool drawnAcross(Scenario& game, const std::string& png, std::string_view name);

}  // namespace veltrino::support
