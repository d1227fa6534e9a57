#include "app/model/RandomOpponent.h"

namespace veltrino::app {

std::string randomGamePseudonym(std::int64_t uid) {
    return std::string(randomOpponentName) + std::to_string(uid);
}

OpponentData unjoinedRandomOpponent() {
    OpponentData opponent;
    opponent.username = std::string(randomOpponentName);
    return opponent;
}

OpponentData randomGameCreator(std::int64_t uid) {
    OpponentData opponent;
    opponent.uid = uid;
    opponent.username = randomGamePseudonym(uid);
    return opponent;
}

bool isRandomGame(const OpponentData& opponent) {
    // The name may stand anywhere in the username, so the bare name and RandomOpponent42 both
    // match.
    return opponent.username.find(randomOpponentName) != std::string::npos;
}

}  // namespace veltrino::app
