#include "app/model/CurrentGameManager.h"

#include <string>
#include <utility>

#include "app/model/StageRules.h"
#include "engine/core/Trace.h"

namespace veltrino::app {

CurrentGameManager& CurrentGameManager::getInstance() {
    static CurrentGameManager instance{FromGetInstance{}};
    return instance;
}

CurrentGameManager::CurrentGameManager() {
    engine::trace("CurrentGameManager: constructed directly; use CurrentGameManager::getInstance()");
}

void CurrentGameManager::setCurrentPhase(int phase) {
    currentPhase = phase;
    engine::trace("CurrentGameManager: currentPhase = " + std::to_string(phase));
}

OpponentData& CurrentGameManager::setOpponentData(OpponentData opponent) {
    opponentData = std::move(opponent);
    return *opponentData;
}

bool CurrentGameManager::growTargetAfterReplay() {
    const ReplayGrowth growth = growAfterReplay(currentMaxBeats, gameStage);
    currentMaxBeats = growth.target;
    return growth.stageEnds;
}

void CurrentGameManager::applyStageChange() {
    if (!newGame) ++gameStage;
    // On the device where the stage was reached the new stage starts from nothing; a sequence the
    // opponent has already begun at the new stage is kept.
    if (!advanceStageTriggeredFromOtherPlayer) {
        if (beatsData) beatsData->clear();
        currentBeat = 0;
    }
    currentMaxBeats = gameStage;
    advanceStageTriggeredFromOtherPlayer = false;
    lastGameStageAdvanceSeen = gameStage;
}

}  // namespace veltrino::app
