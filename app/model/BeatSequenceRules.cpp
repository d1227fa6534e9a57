/*
 * Extends the game's sequence with a turn's recording and brings its durations within the sending
 * limits, both in place.
 */
#include "app/model/BeatSequenceRules.h"

namespace veltrino::app {

void joinRecording(BeatSequence& sequence, const BeatSequence& recording) {
    sequence.insert(sequence.end(), recording.begin(), recording.end());
}

BeatSequence& normaliseForSending(BeatSequence& sequence) {
    for (auto& record : sequence) {
        if (!record.duration || *record.duration == 0) continue;
        double& d = *record.duration;
        if (d > longestRecordMillis) {
            d = longestRecordMillis;
        } else if (d < shortestRecordMillis) {
            d = shortestRecordMillis;
        }
        // Comes after the general clamp: a 2500 ms pause becomes 2000, then 300.
        if (record.isPause() && d > longestPauseMillis) d = longestPauseMillis;
    }
    if (!sequence.empty() && sequence.back().isPause()) sequence.pop_back();
    return sequence;
}

}  // namespace veltrino::app
