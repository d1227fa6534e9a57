/*
 * Converts between milliseconds since the Unix epoch and the six-field English date text, without
 * asking for the machine's own time zone. formatDateText shifts the instant by the offset and
 * prints the local calendar fields with that offset beside them; parseDateText splits the text,
 * checks each field and takes the offset off again. Both use the same name tables, so a text
 * written here reads back as the same instant, floored to its second.
 */
#include "app/core/DateText.h"

#include "engine/core/Trace.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

namespace veltrino::app {

namespace {

using namespace std::chrono;

// In the order of weekday::c_encoding(), Sunday 0 to Saturday 6, since that number is used as the
// index.
constexpr std::array<std::string_view, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// January is at 0 while chrono counts months from 1: hence the - 1 when formatting and the + 1
// when parsing.
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kMinutesPerDay = 24 * 60;

// Exact, case-sensitive match: "Tue" in kWeekdays gives 2, "tue" gives none.
template <std::size_t N>
std::optional<unsigned> indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<unsigned>(i);
    }
    return std::nullopt;
}

// A run of exactly `digits` (or, with `minDigits`, at least that many) decimal digits.
std::optional<int> number(std::string_view text, std::size_t digits, std::size_t minDigits = 0) {
    // number(text, 2, 1) takes "4" and "04"; number(text, 2) takes "04" alone. The upper limit, at
    // most 4 in the calls here, also keeps the int from overflowing.
    if (text.size() > digits || text.size() < (minDigits == 0 ? digits : minDigits)) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The views point into `text` and are valid no longer than it is. Two spaces in a row give an
// empty field between them, so doubled, leading or trailing spaces upset the count of six.
std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        // After the last space `space` is npos; the huge length is then cut by substr to what
        // remains.
        out.push_back(text.substr(start, space - start));
        if (space == std::string_view::npos) return out;
        start = space + 1;
    }
}

}  // namespace

std::string formatDateText(std::int64_t wallMillis, int utcOffsetMinutes) {
    if (utcOffsetMinutes <= -kMinutesPerDay || utcOffsetMinutes >= kMinutesPerDay)
        throw std::invalid_argument("a UTC offset of " + std::to_string(utcOffsetMinutes) + " minutes");
    // floor, not truncation: -1 ms is the last second of 1969, not the epoch itself.
    const sys_seconds instant = floor<seconds>(sys_time<milliseconds>(milliseconds(wallMillis)));
    // The shifted value is no longer a real instant; it only makes the calendar functions below
    // yield local fields.
    const sys_seconds local = instant + minutes(utcOffsetMinutes);
    const sys_days day = floor<days>(local);
    const year_month_day date(day);
    if (int(date.year()) < 0 || int(date.year()) > 9999)
        throw std::invalid_argument("the year " + std::to_string(int(date.year())) + " has no date text");
    const hh_mm_ss time(local - day);
    // The sign is printed on its own, so the division works on the magnitude: -90 becomes "-0130".
    const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;

    std::array<char, 64> out{};
    // 1393920307000 with an offset of 60 gives "Tue Mar 4 09:05:07 GMT+0100 2014".
    std::snprintf(out.data(), out.size(), "%s %s %u %02d:%02d:%02d GMT%c%02d%02d %04d",
                  kWeekdays[weekday(day).c_encoding()].data(), kMonths[unsigned(date.month()) - 1].data(),
                  unsigned(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                  utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60, int(date.year()));
    return out.data();
}

std::variant<std::int64_t, DateTextError> parseDateText(std::string_view text) {
    const auto fail = [text](const std::string& why) {
        return DateTextError{"malformed date text \"" + engine::cutForTrace(text) + "\": " + why};
    };
    const std::vector<std::string_view> parts = fields(text);
    if (parts.size() != 6) return fail("expected six fields separated by single spaces");

    const auto weekdayIndex = indexOf(kWeekdays, parts[0]);
    if (!weekdayIndex) return fail("no weekday \"" + engine::cutForTrace(parts[0]) + "\"");
    const auto monthIndex = indexOf(kMonths, parts[1]);
    if (!monthIndex) return fail("no month \"" + engine::cutForTrace(parts[1]) + "\"");
    const auto dayOfMonth = number(parts[2], 2, 1);
    if (!dayOfMonth) return fail("the day of the month is not a number of one or two digits");

    const std::string_view clock = parts[3];
    // The length is checked before any slicing, and the colons are read only once all three
    // numbers exist.
    const auto hour = clock.size() == 8 ? number(clock.substr(0, 2), 2) : std::nullopt;
    const auto minute = clock.size() == 8 ? number(clock.substr(3, 2), 2) : std::nullopt;
    const auto second = clock.size() == 8 ? number(clock.substr(6, 2), 2) : std::nullopt;
    if (!hour || !minute || !second || clock[2] != ':' || clock[5] != ':' || *hour > 23 || *minute > 59 ||
        *second > 59)
        return fail("the time is not HH:MM:SS on a 24-hour clock");

    const std::string_view zone = parts[4];
    const bool signed_ = zone.size() == 8 && zone.substr(0, 3) == "GMT" && (zone[3] == '+' || zone[3] == '-');
    const auto zoneHours = signed_ ? number(zone.substr(4, 2), 2) : std::nullopt;
    const auto zoneMinutes = signed_ ? number(zone.substr(6, 2), 2) : std::nullopt;
    if (!zoneHours || !zoneMinutes || *zoneHours > 23 || *zoneMinutes > 59)
        return fail("the zone is not GMT, a sign and four digits of hours and minutes");
    // The sign covers hours and minutes together: "-0130" is -90.
    const int offset = (zone[3] == '-' ? -1 : 1) * (*zoneHours * 60 + *zoneMinutes);

    const auto yearNumber = number(parts[5], 4);
    if (!yearNumber) return fail("the year is not four digits");

    const year_month_day date{year(*yearNumber), month(*monthIndex + 1),
                              day(static_cast<unsigned>(*dayOfMonth))};
    // "Feb 30" passes the digit checks and is caught here, before the conversion to days.
    if (!date.ok()) return fail("there is no such day");
    const sys_days localDay(date);
    if (weekday(localDay).c_encoding() != *weekdayIndex) return fail("the weekday does not match the date");

    const sys_seconds local = localDay + hours(*hour) + minutes(*minute) + seconds(*second);
    // The offset lies east of UTC, so it is subtracted: 09:05:07 at +0100 is 08:05:07 UTC.
    return duration_cast<milliseconds>((local - minutes(offset)).time_since_epoch()).count();
}

}  // namespace veltrino::app
