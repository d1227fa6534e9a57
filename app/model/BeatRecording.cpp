/*
 * Builds the records of a turn in two steps: openBeatRecord stamps the start and the styles in
 * force, and closeBeatRecord stamps the stop, derives the duration and appends the record.
 */
#include "app/model/BeatRecording.h"

#include <string>
#include <utility>

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/model/CurrentGameManager.h"
#include "engine/time/Clock.h"

namespace veltrino::app {

BeatRecord openBeatRecord(std::string_view type, int pad, const engine::Clock& clock,
                          const ProfileStore& store, bool strobeInForce) {
    BeatRecord record;
    record.type = std::string(type);
    record.beat = pad;
    record.startDate = DateTime{clock.wallMillis()};
    // A pause leaves here, so its sound, glow and background styles stay absent.
    if (record.isPause()) return record;
    if (store.isSet(profile_keys::beatSoundName)) record.soundName = store.text(profile_keys::beatSoundName);
    if (store.isSet(profile_keys::beatGlowStyle)) record.glowStyle = store.text(profile_keys::beatGlowStyle);
    if (strobeInForce) record.bgStyle = std::string(CurrentGameManager::item_StrobeLight);
    return record;
}

void closeBeatRecord(BeatRecord record, const engine::Clock& clock, BeatSequence& recording) {
    const DateTime stop{clock.wallMillis()};
    record.stopDate = stop;
    // Opened at 5000 and closed at 5350 gives 350; without a start date no duration is derived,
    // yet the record is still appended.
    if (record.startDate) record.duration = static_cast<double>(stop.millis - record.startDate->millis);
    recording.push_back(std::move(record));
}

}  // namespace veltrino::app
