/*
 * Builds minimal beat and pause records for tests, setting only the type, the pad number of a beat
 * and an optional duration, and leaving the other fields at their defaults.
 */
#pragma once

#include <optional>
#include <string>

#include "app/model/BeatRecord.h"

namespace veltrino::app::test {

inline BeatRecord beat(int pad, std::optional<double> duration = std::nullopt) {
    BeatRecord r;
    r.type = std::string(BeatRecord::typeBeat);
    r.beat = pad;
    r.duration = duration;
    return r;
}

inline BeatRecord pause(std::optional<double> duration = std::nullopt) {
    BeatRecord r;
    r.type = std::string(BeatRecord::typePause);
    r.duration = duration;
    return r;
}

}  // namespace veltrino::app::test
