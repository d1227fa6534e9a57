/*
 * Checks whether text begins with a URL scheme, and builds mail links.
 */
#include "engine/platform/LinkOpener.h"

#include "protocol/url/FormFields.h"

#include <cctype>

namespace veltrino::engine {

namespace {

// The cast matters because isalpha is undefined for negative char values.
bool isAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool hasUrlScheme(const std::string& url) {
    if (url.empty() || !isAlpha(url.front())) return false;
    // "mailto:x" passes at the colon, while "a/b:c" fails at the slash.
    for (const char c : url) {
        if (c == ':') return true;
        if (!isAlnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

std::string mailtoLink(const std::string& subject, const std::string& body) {
    // The recipient is left blank.
    return "mailto:?subject=" + url::percentEncode(subject) + "&body=" + url::percentEncode(body);
}

}  // namespace veltrino::engine
