/*
 * Turns a stage number into the most records its beat sequence may hold.
 */
#include "server/service/Limits.h"

#include <algorithm>

#include "server/service/TurnRules.h"

namespace veltrino::server::limits {

std::size_t recordsAtStage(std::int64_t stage) {
    // Stage 1 gives 9 beats, so 2 * (9 + 10) = 38 records; stage 4 has no bound and takes 400, so
    // 820.
    const std::int64_t beats =
        mostBeatsAtStage(std::clamp<std::int64_t>(stage, 1, kLastStage)).value_or(kBeatsAtLastStage);
    return static_cast<std::size_t>(2 * (beats + kBeatMargin));
}

}  // namespace veltrino::server::limits
