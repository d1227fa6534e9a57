/*
 * Turns a request target into a list of names, or an HTTP status that refuses it. The path is
 * split at its slashes first, and each piece is then decoded and checked by itself. That order
 * keeps an encoded slash inside its piece, where the check sees it.
 */
#include "server/http/site/SitePath.h"

#include <optional>

namespace veltrino::server {
namespace {

constexpr unsigned kBadRequest = 400;
constexpr unsigned kNotFound = 404;

std::optional<int> hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must be there: in "a%4" the sign is at 1 and 1 + 2 reaches the size 3, so it
        // is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const auto high = hexValue(text[i + 1]);
        const auto low = hexValue(text[i + 2]);
        if (!high || !low) return std::nullopt;
        // "%2F" gives 2 * 16 + 15 = 47, the slash.
        out.push_back(static_cast<char>(*high * 16 + *low));
        i += 2;
    }
    return out;
}

bool allowedName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the set; without it the view would end before it.
    return !name.empty() && name.front() != '.' &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

std::variant<std::vector<std::string>, unsigned> sitePath(std::string_view target) {
    const std::string_view path = target.substr(0, target.find('?'));
    if (!path.starts_with('/')) return kNotFound;
    std::vector<std::string> names;
    std::size_t start = 1;
    while (true) {
        const std::size_t end = path.find('/', start);
        const std::string_view raw = path.substr(start, end == std::string_view::npos ? end : end - start);
        const bool last = end == std::string_view::npos;
        if (last && raw.empty()) {
            names.emplace_back("index.html");
            return names;
        }
        auto name = percentDecoded(raw);
        if (!name) return kBadRequest;
        // Runs on the decoded name, so "%2e%2e" is refused like "..".
        if (!allowedName(*name)) return kNotFound;
        names.push_back(std::move(*name));
        if (last) return names;
        start = end + 1;
    }
}

}  // namespace veltrino::server
