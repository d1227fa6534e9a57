#pragma once

#include <optional>

#include "app/helpers/store/ProfileValue.h"
#include "app/model/BeatRecord.h"

namespace veltrino::app {

// A turn's recording as the profile record keeps it under `beatsData`: an array of records with
// the beat record's field names; absent fields are left out.
[[nodiscard]] ProfileValue beatsToProfileValue(const BeatSequence& beats);

// Reads back what beatsToProfileValue wrote; nullopt when the value is not such an array.
[[nodiscard]] std::optional<BeatSequence> beatsFromProfileValue(const ProfileValue& value);

}  // namespace veltrino::app
