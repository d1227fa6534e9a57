#pragma once

#include <cstdint>
#include <string_view>

#include "app/model/BeatRecord.h"
#include "app/model/GameRecord.h"
#include "app/model/OpponentData.h"

// The ways into a game. Each sets exactly the fields that way in needs (the rest keep the previous
// game's values) and returns the screen to show next, so the screens that start or open games
// cannot drift apart.
namespace veltrino::app {

class CurrentGameManager;

// A new game against a username, a Facebook friend, a demo opponent, or a random opponent when no
// open game exists (unjoinedRandomOpponent()). Next: the stage-1 announcement.
std::string_view startNewGame(CurrentGameManager& game, OpponentData opponent);

// This player joins the open random game `gameId` created by `creatorUid`, as player 2. The stage
// is left one below, so the announcement raises it back and keeps the creator's beats.
std::string_view joinOpenRandomGame(CurrentGameManager& game, std::int64_t creatorUid, std::int64_t gameId,
                                    BeatSequence beatsData);

// Play again against the same opponent from the game-over screen; skips the announcement.
std::string_view startRematch(CurrentGameManager& game);

// The player's turn in a running game. When the opponent has opened a stage this player has not
// been shown, the stage is left one below and the announcement comes first.
std::string_view openGameForTurn(CurrentGameManager& game, const GameRecord& record, std::int64_t localUid);

// A game the player won whose prize is not collected yet; the phase is left as it was.
std::string_view openWonGameToClaimPrize(CurrentGameManager& game, const GameRecord& record,
                                         std::int64_t localUid);

}  // namespace veltrino::app
