/*
 * Reads and writes the header values that decide how a file is sent: accepted encodings, entity
 * tags and dates. acceptsGzip and noneMatchHits both walk their comma-separated lists through
 * anyItem, which stops at the first item that satisfies them. httpDate and parseHttpDate convert
 * between time_t and the fixed-width GMT form, sharing one month table. The functions keep no
 * state between calls.
 */
#include "server/http/site/HttpConditions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace veltrino::server {
namespace {

// Returns a view into the caller's text, empty when it is all blanks; " gzip " has first 1 and
// last 4, so 4 characters remain.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Calls take(item) for each comma-separated item, trimmed; stops early when take returns true.
template <class Take>
bool anyItem(std::string_view list, Take take) {
    while (!list.empty()) {
        const auto comma = list.find(',');
        // Without a comma, substr takes the whole rest, which is then the last item.
        if (take(trimmed(list.substr(0, comma)))) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// The weight of an Accept-Encoding item ("gzip;q=0.5"), 1 when it has none, 0 when unreadable.
double weightOf(std::string_view parameters) {
    for (;;) {
        const auto semicolon = parameters.find(';');
        if (semicolon == std::string_view::npos) return 1;
        // For ";q=0.5" this leaves "q=0.5", and the value read is "0.5"; parameters other than q
        // are skipped by the next round.
        parameters.remove_prefix(semicolon + 1);
        const std::string_view parameter = trimmed(parameters.substr(0, parameters.find(';')));
        if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
            // strtod needs a terminated string, which a view does not promise.
            const std::string value(parameter.substr(2));
            char* end = nullptr;
            const double weight = std::strtod(value.c_str(), &end);
            return end == value.c_str() ? 0 : weight;
        }
    }
}

// Fixed English names, indexed by tm_wday and tm_mon, keep the dates independent of the process
// locale.
constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

bool acceptsGzip(std::string_view acceptEncoding) {
    return anyItem(acceptEncoding, [](std::string_view item) {
        const std::string_view coding = trimmed(item.substr(0, item.find(';')));
        if (!sameLetters(coding, "gzip") && !sameLetters(coding, "x-gzip") && coding != "*") return false;
        const auto semicolon = item.find(';');
        // An item with weight 0, such as "gzip;q=0", does not count as accepted, and the search
        // moves on to the next one.
        return semicolon == std::string_view::npos || weightOf(item.substr(semicolon)) > 0;
    });
}

bool noneMatchHits(std::string_view ifNoneMatch, std::string_view etag) {
    // Weak comparison: the W/ prefix is ignored on both sides, so W/"a" matches "a".
    const auto opaque = [](std::string_view tag) { return tag.starts_with("W/") ? tag.substr(2) : tag; };
    return anyItem(ifNoneMatch,
                   [&](std::string_view item) { return item == "*" || opaque(item) == opaque(etag); });
}

std::string httpDate(std::time_t time) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays.at(utc.tm_wday),
                  utc.tm_mday, kMonths.at(utc.tm_mon), utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text.data();
}

std::optional<std::time_t> parseHttpDate(std::string_view text) {
    // "Sun, 06 Nov 1994 08:49:37 GMT": 29 characters.
    if (text.size() != 29 || text.substr(3, 2) != ", " || text.substr(25) != " GMT") return std::nullopt;
    const std::string copy(text);
    std::tm utc{};
    // %3c writes three characters and no terminator; the fourth, zeroed element ends the string.
    std::array<char, 4> month{};
    int consumed = 0;
    // Scanning starts after "Sun, ", so the weekday is not checked. %n is not counted among the 6
    // conversions, and it reaches 24 (29 - 5) only when the text matched through GMT.
    if (std::sscanf(copy.c_str() + 5, "%2d %3c %4d %2d:%2d:%2d GMT%n", &utc.tm_mday, month.data(),
                    &utc.tm_year, &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &consumed) != 6 ||
        consumed != 24)
        return std::nullopt;
    const auto* found = std::find_if(kMonths.begin(), kMonths.end(), [&](const char* name) {
        return std::string_view(name) == month.data();
    });
    if (found == kMonths.end()) return std::nullopt;
    utc.tm_mon = static_cast<int>(found - kMonths.begin());
    // struct tm counts years from 1900, so 1994 becomes 94.
    utc.tm_year -= 1900;
    // A second of 60 is let through for leap seconds.
    if (utc.tm_mday < 1 || utc.tm_mday > 31 || utc.tm_hour > 23 || utc.tm_min > 59 || utc.tm_sec > 60)
        return std::nullopt;
    // timegm reads the fields as UTC, where mktime would apply the local time zone.
    return timegm(&utc);
}

}  // namespace veltrino::server
