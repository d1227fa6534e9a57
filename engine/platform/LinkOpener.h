#pragma once

#include <string>

namespace veltrino::engine {

// Hands links to the device's own apps: web pages, store pages and searches, "mailto:" links, and
// texts to share. Each call answers whether the link was handed over (what the other app then makes
// of it is its own affair); a refusal is already traced.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    // `url` must start with a scheme ("https:", "mailto:", "market:" ...); anything else is refused.
    virtual bool openUrl(const std::string& url) = 0;

    // The platform's share-text chooser, titled `chooserTitle`; where there is none, a mail with
    // the subject and text.
    virtual bool shareText(const std::string& subject, const std::string& text,
                           const std::string& chooserTitle) = 0;
};

// True when `url` starts with a scheme as RFC 3986 writes it: a letter, then letters, digits, "+",
// "-" or ".", then ":". Keeps option-like or relative text away from the system's opener.
[[nodiscard]] bool hasUrlScheme(const std::string& url);

// "mailto:?subject=...&body=..." with both parts percent-encoded, for a share without a chooser.
[[nodiscard]] std::string mailtoLink(const std::string& subject, const std::string& body);

}  // namespace veltrino::engine
