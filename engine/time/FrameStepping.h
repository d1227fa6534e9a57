#pragma once

#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"

namespace veltrino::engine {

// For tests: moves `clock` forward by `seconds` in frames of 1/fps, ticking `loop` after each;
// a remainder shorter than one frame becomes one last, shorter frame.
void advanceFrames(FrameLoop& loop, ManualClock& clock, double seconds, double fps = 60.0);

}  // namespace veltrino::engine
