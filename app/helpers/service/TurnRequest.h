#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "app/helpers/service/DatabaseHelper.h"
#include "app/model/BeatRecord.h"
#include "app/model/OpponentData.h"

namespace veltrino::app {

class CurrentGameManager;
class ProfileStore;

// An open random game: only the creator's id and pseudonym go with it.
struct OpenRandomGameArguments {
    std::int64_t p1uid = 0;
    std::string p1username;
    int gameStage = 1;
    int currentMaxBeats = 1;
    BeatSequence beatsData;
};

// One submitted turn, kept whole so that a retry sends exactly what the first attempt sent.
using TurnRequest = std::variant<NewGameArguments, OpenRandomGameArguments, TurnArguments>;

// Joins the turn's recording to the game's sequence (in place, for an existing game), normalises it
// once and fills the request the game calls for: a new open random game, a new game against a chosen
// opponent, or the next turn of a running game. The player's identity comes from `store`.
[[nodiscard]] TurnRequest prepareTurnRequest(CurrentGameManager& game, const ProfileStore& store,
                                             const BeatSequence& recording);

// How the service knows the player in this game: the random-game pseudonym, else the profile's
// name, else its username.
[[nodiscard]] OptionalText nameForService(const OpponentData& opponent, const ProfileStore& store);
// The two players' lives in the game's order: player 1 first.
[[nodiscard]] std::pair<int, int> livesInPlayerOrder(const CurrentGameManager& game,
                                                     const OpponentData& opponent);
// The report of a game lost on this device.
[[nodiscard]] GameOverArguments prepareGameOverReport(const CurrentGameManager& game,
                                                      const ProfileStore& store);

// The "startNewGame" label of a new game; empty for a running one.
[[nodiscard]] std::string startNewGameLabel(const TurnRequest& request, bool exhibitionMode);

void sendTurnRequest(DatabaseHelper& client, const TurnRequest& request,
                     const DatabaseHelper::Callback& done);

}  // namespace veltrino::app
