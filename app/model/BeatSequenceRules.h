#pragma once

#include "app/model/BeatRecord.h"

namespace veltrino::app {

// Duration limits applied before a sequence is sent, in milliseconds.
inline constexpr double longestRecordMillis = 2000;
inline constexpr double shortestRecordMillis = 200;
inline constexpr double longestPauseMillis = 300;

// Appends a turn's recording to the game's sequence, in order, extending it in place.
void joinRecording(BeatSequence& sequence, const BeatSequence& recording);

// Clamps every duration (a beat to 200..2000 ms, a pause to 200..300 ms; 0 or absent untouched)
// and drops a pause at the end. Works in place and returns the same sequence.
BeatSequence& normaliseForSending(BeatSequence& sequence);

}  // namespace veltrino::app
