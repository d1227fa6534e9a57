#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/model/OpponentData.h"

namespace veltrino::app {

// In a random game a player is known to the service by this name followed by their account id;
// the bare name with id 0 stands for an open game nobody has joined yet.
inline constexpr std::string_view randomOpponentName = "RandomOpponent";

[[nodiscard]] std::string randomGamePseudonym(std::int64_t uid);

// The opponent of an open random game this player creates.
[[nodiscard]] OpponentData unjoinedRandomOpponent();

// The creator of an open random game this player has joined.
[[nodiscard]] OpponentData randomGameCreator(std::int64_t uid);

[[nodiscard]] bool isRandomGame(const OpponentData& opponent);

}  // namespace veltrino::app
