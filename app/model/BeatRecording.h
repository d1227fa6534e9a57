#pragma once

#include <string_view>

#include "app/model/BeatRecord.h"

namespace veltrino::engine {
class Clock;
}

namespace veltrino::app {

class ProfileStore;

// Opens a record of `type` for `pad` (0 for a pause), started now. A beat takes the sound and glow
// style in force from the profile record (each only when set) and the strobe background when
// `strobeInForce`.
[[nodiscard]] BeatRecord openBeatRecord(std::string_view type, int pad, const engine::Clock& clock,
                                        const ProfileStore& store, bool strobeInForce);

// Stops the record now, gives it its duration in milliseconds and appends it to the turn's recording.
void closeBeatRecord(BeatRecord record, const engine::Clock& clock, BeatSequence& recording);

}  // namespace veltrino::app
