#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/model/BeatRecord.h"
#include "app/model/GameRecord.h"
#include "app/model/OpponentData.h"
#include "protocol/amf/Value.h"

// The one place where the game's records meet the wire: beat, game and user records and the
// account row, to and from AMF values. Readers are lenient about wire types (ids as integers or
// decimal text, numbers as integers or doubles) and never throw on odd shapes.
namespace veltrino::app::service_records {

// The player's coin state as the check-in reply carries it.
struct AccountRow {
    std::optional<std::int64_t> currentFreeCoins;  // absent when the service has none stored
    std::optional<std::string> coinRegenStartDate;
};

[[nodiscard]] amf::Value beatToAmf(const BeatRecord& beat);
[[nodiscard]] amf::Value beatsToAmf(const BeatSequence& beats);
[[nodiscard]] BeatRecord beatFromAmf(const amf::Value& value);
// Non-list values give an empty sequence.
[[nodiscard]] BeatSequence beatsFromAmf(const amf::Value& value);

[[nodiscard]] GameRecord gameFromAmf(const amf::Value& value);
[[nodiscard]] std::vector<GameRecord> gamesFromAmf(const amf::Value& value);

// A user record of the username search, as the opponent it will become (lives 0).
[[nodiscard]] OpponentData userFromAmf(const amf::Value& value);
[[nodiscard]] AccountRow accountRowFromAmf(const amf::Value& value);

// Text of a value; empty for null, undefined and non-texts (numbers keep their decimal form).
[[nodiscard]] std::string textOf(const amf::Value& value);
// Whole number of a value (integer, integral double, decimal text); `fallback` otherwise.
[[nodiscard]] std::int64_t integerOf(const amf::Value& value, std::int64_t fallback = 0);

}  // namespace veltrino::app::service_records
