#pragma once

#include <nlohmann/json.hpp>

#include "app/helpers/store/ProfileValue.h"

namespace veltrino::app {

// Each value is written as a one-key object naming its type ({"date": 1700000000000},
// {"text": "8Bit"}, ...), so every type reads back as itself, however JSON treats numbers.
[[nodiscard]] nlohmann::json profileValueToJson(const ProfileValue& value);

// Throws std::runtime_error on anything that is not a value written by profileValueToJson.
[[nodiscard]] ProfileValue profileValueFromJson(const nlohmann::json& json);

}  // namespace veltrino::app
