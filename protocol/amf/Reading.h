#pragma once

#include <cstdint>
#include <optional>

#include "protocol/amf/Value.h"

namespace veltrino::amf {

// The truth rule replies are read by: undefined, null, false, 0, NaN and the empty text are "no
// result"; any date, list, object or byte array (even an empty one) is a result.
bool truthy(const Value& value);

// An id that may arrive as an integer, as a double with an integral value, or as its decimal
// text ("-12" included); nullopt for anything else, for fractions and for values beyond int64.
std::optional<std::int64_t> readId(const Value& value);

}  // namespace veltrino::amf
