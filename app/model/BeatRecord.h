#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/helpers/store/ProfileValue.h"

namespace veltrino::app {

// One beat (a pad held down) or pause (no pad held) of a sequence, as the board records it and
// the game service stores it. Fields in the order they are set.
struct BeatRecord {
    static constexpr std::string_view typeBeat = "beat";
    static constexpr std::string_view typePause = "pause";

    std::string type;                      // typeBeat or typePause
    int beat = 0;                          // pad 1 to 16, row by row from the top left; 0 in a pause
    std::optional<DateTime> startDate;     // when the record was opened
    std::optional<std::string> soundName;  // beats only: "8Bit" or "blipSideSynth"
    std::optional<std::string> glowStyle;  // beats only: "normal" or "flameBeats"
    std::optional<std::string> bgStyle;    // beats recorded under the strobe: "StrobeLight"
    std::optional<DateTime> stopDate;      // when the record was closed
    std::optional<double> duration;        // milliseconds; absent on a record from an older client

    [[nodiscard]] bool isPause() const { return type == typePause; }

    friend bool operator==(const BeatRecord&, const BeatRecord&) = default;
};

using BeatSequence = std::vector<BeatRecord>;

}  // namespace veltrino::app
