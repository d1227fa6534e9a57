#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace veltrino::app {

// The date text the game service keeps for the free-coin regeneration, in the platform's default
// form: weekday, month, day of the month, 24-hour time, the offset from UTC and the year, as in
// "Tue Mar 4 09:05:07 GMT+0100 2014". It names whole seconds.

// `wallMillis` (since the Unix epoch, UTC) as the local time `utcOffsetMinutes` east of UTC, floored
// to the second. Throws std::invalid_argument for an offset of a day or more, or a year past 9999.
[[nodiscard]] std::string formatDateText(std::int64_t wallMillis, int utcOffsetMinutes);

struct DateTextError {
    std::string message;  // names the text and what is wrong with it
};

// The instant a date text names, in milliseconds since the Unix epoch, whatever offset it was
// written with; or what is wrong with it. Every field is checked, the weekday against the date too.
[[nodiscard]] std::variant<std::int64_t, DateTextError> parseDateText(std::string_view text);

}  // namespace veltrino::app
