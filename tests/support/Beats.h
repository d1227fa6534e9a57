#pragma once

#include <optional>
#include <string>

#include "app/model/BeatRecord.h"

namespace veltrino::support {

// One record of a recorded turn: a beat on pad n, or a pause, lasting `millis` (none: a record sent
// without a duration). Header-only, so the model tests need not link the scenario fixture.
[[nodiscard]] inline app::BeatRecord beat(int pad, std::optional<double> millis = 300) {
    app::BeatRecord record;
    record.type = std::string(app::BeatRecord::typeBeat);
    record.beat = pad;
    record.duration = millis;
    return record;
}

[[nodiscard]] inline app::BeatRecord pause(std::optional<double> millis = 250) {
    app::BeatRecord record;
    record.type = std::string(app::BeatRecord::typePause);
    record.duration = millis;
    return record;
}

}  // namespace veltrino::support
