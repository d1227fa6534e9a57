/*
 * Checks text for a leading URL scheme and builds percent-encoded mail links, using character
 * tests and no state.
 */
#include "engine/platform/LinkOpener.h"

#include <cctype>

namespace veltrino::engine {

namespace {

// The cast matters: a negative char passed to the cctype functions is undefined behaviour.
bool isAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Everything but the unreserved characters of RFC 3986 is escaped, so "&", "=", "#" and line
// breaks in a text cannot end its field early.
std::string percentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (isAlnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            // Unsigned, so the high half indexes kHex within 0 to 15: "&" is 0x26 and becomes
            // "%26".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4U];
            out += kHex[byte & 0xFU];
        }
    }
    return out;
}

}  // namespace

bool hasUrlScheme(const std::string& url) {
    if (url.empty() || !isAlpha(url.front())) return false;
    for (const char c : url) {
        // Tested before the character check, which would refuse the colon itself.
        if (c == ':') return true;
        if (!isAlnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // Ran out of text without a colon, as with "readme".
    return false;
}

std::string mailtoLink(const std::string& subject, const std::string& body) {
    return "mailto:?subject=" + percentEncoded(subject) + "&body=" + percentEncoded(body);
}

}  // namespace veltrino::engine
