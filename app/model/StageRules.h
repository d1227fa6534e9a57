#pragma once

#include <optional>

namespace veltrino::app {

inline constexpr int firstStage = 1;
inline constexpr int lastStage = 4;

// New beats a turn records at `stage`: one per stage number.
[[nodiscard]] constexpr int newBeatsPerTurn(int stage) { return stage; }

// The target at which `stage` ends (10, 20, 30), or nullopt for the endless last stage.
[[nodiscard]] std::optional<int> stageEndTarget(int stage);

struct ReplayGrowth {
    int target = 0;          // the new target length
    bool stageEnds = false;  // the stage announcement follows instead of recording on the board
};

// After a correct replay the target rises by the stage number; the stage ends once it reaches
// the stage's end target.
[[nodiscard]] ReplayGrowth growAfterReplay(int target, int stage);

}  // namespace veltrino::app
