#include "engine/core/Decimal.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace veltrino::engine {

std::optional<double> parseDecimal(std::string_view text) {
    // strtod also takes what from_chars refuses: leading space, a '+', hexadecimal.
    if (text.empty() || (text.front() != '-' && text.front() != '.' && text.front() != 'i' &&
                         text.front() != 'n' && (text.front() < '0' || text.front() > '9'))) {
        return std::nullopt;
    }
    const std::size_t digits = text.front() == '-' ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == '0' &&
        (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        return std::nullopt;
    // The program never sets a locale, so strtod reads the point as "C" does.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    // from_chars refuses a value out of range; strtod says so through errno.
    if (errno == ERANGE) return std::nullopt;
    return value;
}

}  // namespace veltrino::engine
