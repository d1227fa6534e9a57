/*
 * Maps a file name to its Content-Type and whether gzip is worth trying on it. contentTypeOf cuts
 * the extension after the last dot, lowercases it and scans a constant table, falling back to
 * compressible binary.
 */
#include "server/http/site/ContentTypes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace veltrino::server {
namespace {

struct Known {
    std::string_view extension;
    ContentType type;
};

// Extensions must be lowercase here, because the lookup lowercases only the file's side before
// comparing.
constexpr std::array kKnown{
    Known{"html", {"text/html; charset=utf-8", true}},
    Known{"htm", {"text/html; charset=utf-8", true}},
    Known{"js", {"text/javascript; charset=utf-8", true}},
    Known{"mjs", {"text/javascript; charset=utf-8", true}},
    Known{"css", {"text/css; charset=utf-8", true}},
    Known{"json", {"application/json", true}},
    Known{"webmanifest", {"application/manifest+json", true}},
    Known{"txt", {"text/plain; charset=utf-8", true}},
    Known{"svg", {"image/svg+xml", true}},
    Known{"wasm", {"application/wasm", true}},
    Known{"data", {"application/octet-stream", true}},
    Known{"png", {"image/png", false}},
    Known{"jpg", {"image/jpeg", false}},
    Known{"jpeg", {"image/jpeg", false}},
    Known{"webp", {"image/webp", false}},
    Known{"ico", {"image/x-icon", true}},
    Known{"ogg", {"audio/ogg", false}},
    Known{"mp3", {"audio/mpeg", false}},
    Known{"wav", {"audio/wav", true}},
    Known{"woff2", {"font/woff2", false}},
    Known{"ttf", {"font/ttf", true}},
};

}  // namespace

ContentType contentTypeOf(std::string_view fileName) {
    // "Page.min.HTML" splits at the last dot and gives "html"; a name ending in a dot gives an
    // empty extension, which matches no entry.
    const std::size_t dot = fileName.rfind('.');
    if (dot != std::string_view::npos) {
        std::string extension(fileName.substr(dot + 1));
        // The lambda takes unsigned char because tolower is undefined for negative values, which
        // bytes above 127 can be as plain char.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const auto* known = std::find_if(kKnown.begin(), kKnown.end(),
                                         [&](const Known& k) { return k.extension == extension; });
        if (known != kKnown.end()) return known->type;
    }
    return {"application/octet-stream", true};
}

}  // namespace veltrino::server
