/*
 * Fills the shared game state for each way into a game and returns the next screen. Fresh games
 * get their starting values directly, while games from the list are first copied from their
 * record. When a stage the opponent opened is to be announced, gameStage is left one lower and
 * advanceStageTriggeredFromOtherPlayer is set, because applyStageChange adds one and keeps the
 * beats only under that flag.
 */
#include "app/model/GameEntry.h"

#include <utility>

#include "app/model/CurrentGameManager.h"
#include "app/model/RandomOpponent.h"
#include "app/model/ScreenNames.h"

namespace veltrino::app {
namespace {

constexpr int fullLives = 3;

OpponentData otherPlayer(const GameRecord& r, bool localIsPlayer1) {
    if (localIsPlayer1)
        return {r.p2uid, r.p2username, r.p2fbid, r.p2name, r.p2firstname, r.p2icon, r.p2lives};
    return {r.p1uid, r.p1username, r.p1fbid, r.p1name, r.p1firstname, r.p1icon, r.p1lives};
}

// The fields both ways of opening a game from the games list copy from its record.
void copyFromRecord(CurrentGameManager& game, const GameRecord& r, std::int64_t localUid) {
    // Must come first: the opponent, the stage seen and the lives are all picked by this side. Any
    // uid other than p1uid counts as player 2.
    game.isConsideredPlayer1 = localUid == r.p1uid;
    game.setOpponentData(otherPlayer(r, game.isConsideredPlayer1));
    game.newGame = false;
    game.currentBeat = 0;
    game.currentMaxBeats = r.currentMaxBeats;
    game.gameStage = r.gameStage;
    game.lastGameStageAdvanceSeen =
        game.isConsideredPlayer1 ? r.p1GameStageAdvanceSeen : r.p2GameStageAdvanceSeen;
    game.lives = game.isConsideredPlayer1 ? r.p1lives : r.p2lives;
    game.beatsData = r.beatsData;
    game.id = r.id;
}

}  // namespace

std::string_view startNewGame(CurrentGameManager& game, OpponentData opponent) {
    // While this is true applyStageChange does not raise the stage, so the announced stage stays
    // 1.
    game.newGame = true;
    game.currentBeat = 0;
    game.gameStage = 1;
    game.currentMaxBeats = 1;
    game.setOpponentData(std::move(opponent)).lives = fullLives;
    game.lives = fullLives;
    game.lastGameStageAdvanceSeen = 1;
    game.resetRandomGameIfTheyGoBack = false;
    game.setCurrentPhase(CurrentGameManager::gamePhase_prepareToRecord);
    return screen_AdvanceStage;
}

std::string_view joinOpenRandomGame(CurrentGameManager& game, std::int64_t creatorUid, std::int64_t gameId,
                                    BeatSequence beatsData) {
    game.setOpponentData(randomGameCreator(creatorUid)).lives = fullLives;
    game.id = gameId;
    game.beatsData = std::move(beatsData);
    game.newGame = false;
    game.isConsideredPlayer1 = false;
    game.resetRandomGameIfTheyGoBack = true;
    game.gameStage = 1;
    game.currentMaxBeats = 1;
    game.lives = fullLives;
    game.lastGameStageAdvanceSeen = 1;
    game.setCurrentPhase(CurrentGameManager::gamePhase_prepareToPlay);
    // The announcement turns this 0 back into 1, and the flag below makes it keep the creator's
    // beats.
    game.gameStage = 0;
    game.advanceStageTriggeredFromOtherPlayer = true;
    return screen_AdvanceStage;
}

std::string_view startRematch(CurrentGameManager& game) {
    game.newGame = true;
    game.currentBeat = 0;
    game.gameStage = 1;
    game.currentMaxBeats = 1;
    // The opponent carries over from the previous game, so only the lives are refilled.
    if (game.opponentData) game.opponentData->lives = fullLives;
    game.lives = fullLives;
    game.setCurrentPhase(CurrentGameManager::gamePhase_prepareToRecord);
    return screen_Prepare;
}

std::string_view openGameForTurn(CurrentGameManager& game, const GameRecord& record, std::int64_t localUid) {
    copyFromRecord(game, record, localUid);
    game.resetRandomGameIfTheyGoBack = false;
    game.setCurrentPhase(CurrentGameManager::gamePhase_prepareToPlay);
    // With stage 3 in the record and 2 seen, the stage drops to 2 and the announcement restores 3.
    if (game.lastGameStageAdvanceSeen == game.gameStage) return screen_Prepare;
    --game.gameStage;
    game.advanceStageTriggeredFromOtherPlayer = true;
    return screen_AdvanceStage;
}

std::string_view openWonGameToClaimPrize(CurrentGameManager& game, const GameRecord& record,
                                         std::int64_t localUid) {
    copyFromRecord(game, record, localUid);
    // The stage stays as recorded, since no announcement follows.
    game.claimingPrize = true;
    return screen_GameOver;
}

}  // namespace veltrino::app
