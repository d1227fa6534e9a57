/*
 * Sorts the player's games by what can be done with them and supplies the texts, badge and picture
 * for a row, with groupOf as the one place that decides a game's group for both the order and the
 * badge.
 */
#include "app/Screens/GamesList.h"

#include <algorithm>

#include "app/model/RandomOpponent.h"

namespace veltrino::app::games_list {

namespace {

// Returns one of its arguments by reference, so both must outlive the result.
const std::string& firstSet(const std::string& first, const std::string& second) {
    return first.empty() ? second : first;
}

std::string orRandomName(const std::string& name) {
    return name.empty() ? std::string(randomOpponentName) : name;
}

}  // namespace

Group groupOf(const GameRecord& game, std::int64_t myUid) {
    // Tested first, since a won game with its prize still waiting would otherwise count as
    // finished. A winnerId of 0 means no winner yet, so myUid must not be 0.
    if (game.winnerId == myUid && !game.claimedPrize) return Group::ClaimPrize;
    if (game.winnerId == 0) return game.lastTurnById != myUid ? Group::YourTurn : Group::TheirTurn;
    return Group::Finished;
}

std::vector<GameRecord> inListOrder(const std::vector<GameRecord>& games, std::int64_t myUid) {
    std::vector<GameRecord> ordered = games;
    // The order comes from how Group is declared; moving an enumerator reorders the list.
    std::stable_sort(ordered.begin(), ordered.end(), [myUid](const GameRecord& a, const GameRecord& b) {
        return groupOf(a, myUid) < groupOf(b, myUid);
    });
    return ordered;
}

std::string_view badgeOf(const GameRecord& game, std::int64_t myUid) {
    switch (groupOf(game, myUid)) {
        case Group::ClaimPrize:
            return "claimPrizeBtn";
        case Group::YourTurn:
            return "yourTurnBtn";
        case Group::TheirTurn:
            return "theirTurnBtn";
        case Group::Finished:
            break;
    }
    return game.winnerId == myUid ? "youWonBtn" : "youLostBtn";
}

std::string rowName(const GameRecord& game, std::int64_t myUid) {
    const bool p1 = game.p1uid == myUid;
    return orRandomName(firstSet(p1 ? game.p2name : game.p1name, p1 ? game.p2username : game.p1username));
}

std::string shortName(const GameRecord& game, std::int64_t myUid) {
    const bool p1 = game.p1uid == myUid;
    return orRandomName(
        firstSet(p1 ? game.p2firstname : game.p1firstname, p1 ? game.p2username : game.p1username));
}

std::string rowLabel(const GameRecord& game, std::int64_t myUid) {
    return rowName(game, myUid) + "\nStage " + std::to_string(game.gameStage) + "\n" +
           std::to_string(game.currentMaxBeats) + " Beats";
}

const std::string& opponentIcon(const GameRecord& game, std::int64_t myUid) {
    // Refers into the record, so it lasts no longer than game does.
    return game.p1uid == myUid ? game.p2icon : game.p1icon;
}

}  // namespace veltrino::app::games_list
