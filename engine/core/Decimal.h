#pragma once

#include <optional>
#include <string_view>

namespace veltrino::engine {

// The whole text as a decimal number, as std::from_chars reads one: an optional '-', digits with an
// optional point and exponent, "inf" or "nan"; no spaces, '+' or hexadecimal. Nothing when any of the
// text is left over. (The browser build's standard library has no floating-point from_chars.)
std::optional<double> parseDecimal(std::string_view text);

}  // namespace veltrino::engine
