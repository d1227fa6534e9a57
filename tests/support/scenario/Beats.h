#pragma once

#include "app/model/BeatRecord.h"

namespace veltrino::support {

// One record of a recorded turn: a beat on pad n, or a pause, lasting `millis`.
[[nodiscard]] app::BeatRecord beat(int pad, double millis = 300);
[[nodiscard]] app::BeatRecord pause(double millis = 250);

}  // namespace veltrino::support
