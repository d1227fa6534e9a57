#pragma once

#include <cstdint>
#include <optional>

#include "protocol/amf/Value.h"
#include "server/store/Game.h"

namespace veltrino::server {

// What a turn's submitter says the game is now, from the submitter's side.
struct TurnClaim {
    std::int64_t ownLives = 0;
    std::int64_t opponentLives = 0;
    std::int64_t gameStage = 0;
    std::int64_t currentMaxBeats = 0;
    std::int64_t ownStageSeen = 0;       // 0: nothing reported
    std::int64_t opponentStageSeen = 0;  // a client reports only its own slot
    const amf::Value& beatsData;
};

// The last stage: it never ends, its sequence grows without a limit of the rules.
inline constexpr std::int64_t kLastStage = 4;

// The most beats a sequence holds at a stage that ends (the target that ends it, less one); none
// for the last stage.
std::optional<std::int64_t> mostBeatsAtStage(std::int64_t stage);
// The stage the next player's complete replay of the stored game leads to: the next stage when
// that replay ends the stored one.
std::int64_t stageAfterReplay(const Game& stored);

// Each check refuses, with a Fault of code AgainstRules, only what no client playing by the game's
// rules can send; the caller has changed nothing yet.

// The first turn of a new game: stage 1, one beat, both players at full lives.
void checkNewGame(std::int64_t gameStage, std::int64_t currentMaxBeats, std::int64_t p1Lives,
                  std::int64_t p2Lives, const amf::Value& beatsData);
// The first turn of an open random game: stage 1, one beat.
void checkNewRandomGame(std::int64_t gameStage, std::int64_t currentMaxBeats, const amf::Value& beatsData);
// A turn after a successful replay of the stored game, by player 1 or player 2: within a stage it
// appends the stage number of beats to the stored sequence, at a new stage it starts a fresh one of
// that many.
void checkTurn(const Game& stored, bool submitterIsP1, const TurnClaim& claim);
// The loser's report: the winner's lives are the stored ones.
void checkGameOver(const Game& stored, bool loserIsP1, std::int64_t winnerLives);

}  // namespace veltrino::server
