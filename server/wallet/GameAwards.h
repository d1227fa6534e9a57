#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/wallet/Award.h"

namespace veltrino::server {

class Store;

// A coin a game gives one of its players, as the client asks for it: the service decides from the
// stored game whether it was earned and how much it is worth.
struct GameEvent {
    enum class Kind {
        Stage,  // the announcement of a stage from 2 on, once per game and stage
        Prize,  // the winner's prize, once it is claimed
        Share,  // the score of an ended game shared, once per game
    };
    std::int64_t gameId = 0;
    Kind kind = Kind::Prize;
    std::int64_t stage = 0;  // the stage announced (Stage only)
};

// The kind by its wire name (wire::kAwardStage, ...).
std::optional<GameEvent::Kind> gameEventKind(std::string_view name);

// The award for the event, when the stored game shows that the account earned it; throws
// WalletRefusal (NotEarned, BadRequest) otherwise. What a game records only grows (stages rise,
// a game ends once, a prize is claimed once), so an award decided here stays earned.
Award gameAward(Store& store, std::int64_t uid, const GameEvent& event);

}  // namespace veltrino::server
