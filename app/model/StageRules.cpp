/*
 * Works out where a stage ends and how a correct replay moves the target towards that end.
 */
#include "app/model/StageRules.h"

namespace veltrino::app {

std::optional<int> stageEndTarget(int stage) {
    if (stage >= firstStage && stage < lastStage) return stage * 10;
    return std::nullopt;
}

ReplayGrowth growAfterReplay(int target, int stage) {
    const int grown = target + newBeatsPerTurn(stage);
    const auto end = stageEndTarget(stage);
    // At stage 2 a target of 18 grows to 20 and ends the stage; without an end target this stays
    // false.
    return {grown, end.has_value() && grown >= *end};
}

}  // namespace veltrino::app
