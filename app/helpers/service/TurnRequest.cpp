/*
 * Builds the request for a finished turn, or for a lost game, out of the current game, its
 * opponent and the profile record. prepareTurnRequest picks one of three variants;
 * startNewGameLabel and sendTurnRequest then look only at that variant, so a retry needs neither
 * the game nor the recording again.
 */
#include "app/helpers/service/TurnRequest.h"

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/model/BeatSequenceRules.h"
#include "app/model/CurrentGameManager.h"
#include "app/model/RandomOpponent.h"

#include <tuple>

namespace veltrino::app {

namespace keys = profile_keys;

namespace {

// A value the profile lacks travels as null, as the service has always received it.
OptionalText stored(const ProfileStore& store, std::string_view key) {
    // Presence decides, not type: a key that holds something other than text passes this check and
    // travels as empty text, not as null.
    if (!store.contains(key)) return std::nullopt;
    return store.text(key);
}

NewGameArguments newGame(const CurrentGameManager& game, const OpponentData& opponent,
                         const ProfileStore& store, BeatSequence beats) {
    NewGameArguments args;
    args.p1uid = store.integer(keys::uid).value_or(0);
    args.p1username = stored(store, keys::username);
    args.p1fbid = stored(store, keys::fbid);
    args.p1fbname = stored(store, keys::name);
    args.p1fbfirstname = stored(store, keys::firstname);
    args.p1icon = stored(store, keys::icon);
    args.p1lives = game.lives;
    // The opponent's own uid is not passed on for a new game; the username and the Facebook fields
    // say who player 2 is. The creator is player 1, so the lives need no reordering here.
    args.p2uid = 0;
    args.p2username = opponent.username;
    args.p2fbid = opponent.fbid;
    args.p2fbname = opponent.name;
    args.p2fbfirstname = opponent.firstname;
    args.p2icon = opponent.icon;
    args.p2lives = opponent.lives;
    args.gameStage = game.gameStage;
    args.currentMaxBeats = game.currentMaxBeats;
    args.beatsData = std::move(beats);
    return args;
}

TurnArguments nextTurn(const CurrentGameManager& game, const OpponentData& opponent,
                       const ProfileStore& store, BeatSequence beats) {
    TurnArguments args;
    args.id = game.id;
    args.submitterUID = store.integer(keys::uid).value_or(0);
    args.submitterName = nameForService(opponent, store);
    args.opponentUID = opponent.uid;
    const bool first = game.isConsideredPlayer1;
    std::tie(args.p1lives, args.p2lives) = livesInPlayerOrder(game, opponent);
    args.gameStage = game.gameStage;
    args.currentMaxBeats = game.currentMaxBeats;
    args.beatsData = std::move(beats);
    // Each player reports only their own slot.
    args.p1GameStageAdvanceSeen = first ? game.lastGameStageAdvanceSeen : 0;
    // Player 2 with a last seen advance of 3 sends 0 and 3; player 1 would send 3 and 0.
    args.p2GameStageAdvanceSeen = first ? 0 : game.lastGameStageAdvanceSeen;
    return args;
}

}  // namespace

OptionalText nameForService(const OpponentData& opponent, const ProfileStore& store) {
    // Tested before the profile name is read, so a random opponent gets the pseudonym even when a
    // real name is stored.
    if (isRandomGame(opponent)) return randomGamePseudonym(store.integer(keys::uid).value_or(0));
    const std::string name = store.text(keys::name);
    // An empty name counts as none. Without a stored username either, the result is null.
    return name.empty() ? stored(store, keys::username) : name;
}

std::pair<int, int> livesInPlayerOrder(const CurrentGameManager& game, const OpponentData& opponent) {
    // With 2 lives here and 3 for the opponent, player 1 gets {2, 3} and player 2 gets {3, 2}.
    // Callers unpack the pair straight into p1lives and p2lives, so this order must hold.
    if (game.isConsideredPlayer1) return {game.lives, opponent.lives};
    return {opponent.lives, game.lives};
}

GameOverArguments prepareGameOverReport(const CurrentGameManager& game, const ProfileStore& store) {
    // Without an opponent a default-made one stands in, so the report is still filled.
    const OpponentData opponent = game.opponentData.value_or(OpponentData{});
    GameOverArguments args;
    args.id = game.id;
    args.loserName = nameForService(opponent, store);
    args.winnerUID = opponent.uid;
    args.loserUID = store.integer(keys::uid).value_or(0);
    std::tie(args.p1lives, args.p2lives) = livesInPlayerOrder(game, opponent);
    return args;
}

TurnRequest prepareTurnRequest(CurrentGameManager& game, const ProfileStore& store,
                               const BeatSequence& recording) {
    const OpponentData opponent = game.opponentData.value_or(OpponentData{});
    BeatSequence beats;
    if (game.newGame) {
        beats = recording;
    } else {
        if (!game.beatsData) game.beatsData.emplace();
        // This changes the game itself. Preparing the same turn again would run the join on a
        // sequence that already holds the recording, so keep the returned request for retries.
        joinRecording(*game.beatsData, recording);
        // A copy, so that normalising touches only what is sent and the game keeps its joined
        // sequence.
        beats = *game.beatsData;
    }
    normaliseForSending(beats);

    // Must come before the plain newGame test, which would also match and send an ordinary new
    // game. A running game with this opponent name is a normal next turn.
    if (game.newGame && opponent.username == randomOpponentName) {
        const std::int64_t uid = store.integer(keys::uid).value_or(0);
        // Filled by position: gameStage and currentMaxBeats are both int, so swapping them would
        // still compile.
        return OpenRandomGameArguments{uid, randomGamePseudonym(uid), game.gameStage, game.currentMaxBeats,
                                       std::move(beats)};
    }
    if (game.newGame) return newGame(game, opponent, store, std::move(beats));
    return nextTurn(game, opponent, store, std::move(beats));
}

std::string startNewGameLabel(const TurnRequest& request, bool exhibitionMode) {
    if (std::holds_alternative<OpenRandomGameArguments>(request)) return std::string(randomOpponentName);
    if (const auto* created = std::get_if<NewGameArguments>(&request)) {
        // A Facebook id wins over exhibition mode; a null or empty one counts as none.
        if (created->p2fbid && !created->p2fbid->empty()) return "FacebookFriend";
        return exhibitionMode ? "ExhibitionGame" : "username";
    }
    return {};
}

void sendTurnRequest(DatabaseHelper& client, const TurnRequest& request,
                     const DatabaseHelper::Callback& done) {
    if (const auto* created = std::get_if<NewGameArguments>(&request)) {
        client.createNewGame(done, *created);
    } else if (const auto* open = std::get_if<OpenRandomGameArguments>(&request)) {
        client.createNewOpenRandomGame(done, open->p1uid, open->p1username, open->gameStage,
                                       open->currentMaxBeats, open->beatsData);
    } else {
        // Only TurnArguments is left here. A further alternative in the variant would need its own
        // branch, or std::get throws.
        client.updateGame(done, std::get<TurnArguments>(request));
    }
}

}  // namespace veltrino::app
