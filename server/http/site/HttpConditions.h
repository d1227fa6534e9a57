#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace veltrino::server {

// Whether an Accept-Encoding header takes gzip: named, or by "*", with a weight above zero.
bool acceptsGzip(std::string_view acceptEncoding);

// Whether an If-None-Match header ("*", or a list of tags) names the tag, compared weakly as that
// header is (a W/ prefix is ignored on either side).
bool noneMatchHits(std::string_view ifNoneMatch, std::string_view etag);

// HTTP dates in the one form servers send: "Sun, 06 Nov 1994 08:49:37 GMT".
std::string httpDate(std::time_t time);
// That form only; nullopt for anything else (a client's other forms then cost a full reply).
std::optional<std::time_t> parseHttpDate(std::string_view text);

}  // namespace veltrino::server
