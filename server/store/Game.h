#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace veltrino::server {

struct GamePlayer {
    std::int64_t uid = 0;  // 0 while the player has no account (or nobody joined an open random game)
    std::string username;
    std::string fbid;
    std::string name;
    std::string firstname;
    std::string icon;
    std::int64_t lives = 3;
    std::int64_t stageAdvanceSeen = 1;  // the last stage whose announcement this player saw

    bool operator==(const GamePlayer&) const = default;
};

struct Game {
    std::int64_t id = 0;
    GamePlayer p1;  // the creator
    GamePlayer p2;
    std::int64_t gameStage = 1;
    std::int64_t currentMaxBeats = 0;
    std::string beatsData;  // the AMF3 encoding of the sequence exactly as the last submitter sent it
    std::int64_t lastTurnById = 0;
    std::optional<std::int64_t> winnerId;
    bool claimedPrize = false;
    bool randomGame = false;        // opened through the random-opponent queue
    std::string lastSubmitterName;  // submitterName of the last turn, or loserName at the end

    bool operator==(const Game&) const = default;
};

}  // namespace veltrino::server
