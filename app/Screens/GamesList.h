#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/GameRecord.h"

// How the games list orders and names the player's games.
namespace veltrino::app::games_list {

// In list order: what the player can do with a game decides where it stands.
enum class Group { ClaimPrize, YourTurn, TheirTurn, Finished };

[[nodiscard]] Group groupOf(const GameRecord& game, std::int64_t myUid);

// The games grouped, each group keeping the reply's order.
[[nodiscard]] std::vector<GameRecord> inListOrder(const std::vector<GameRecord>& games, std::int64_t myUid);

// The badge texture at the right of the game's row.
[[nodiscard]] std::string_view badgeOf(const GameRecord& game, std::int64_t myUid);

// The opponent as the row names them: full name, else username, else the random-game name.
[[nodiscard]] std::string rowName(const GameRecord& game, std::int64_t myUid);
// As the waiting dialog names them: first name, else username, else the random-game name.
[[nodiscard]] std::string shortName(const GameRecord& game, std::int64_t myUid);
[[nodiscard]] std::string rowLabel(const GameRecord& game, std::int64_t myUid);
// The opponent's picture address; empty when they have none.
[[nodiscard]] const std::string& opponentIcon(const GameRecord& game, std::int64_t myUid);

}  // namespace veltrino::app::games_list
