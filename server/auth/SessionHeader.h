#pragma once

#include <string_view>

namespace veltrino::server {

// The session token travels as an AMF header both ways: the account calls answer with it and the
// game sends it back on every request.
inline constexpr std::string_view kSessionHeader = "VeltrinoSession";

// Request header carrying the Facebook access token that proves a Facebook id.
inline constexpr std::string_view kFacebookTokenHeader = "VeltrinoFacebookToken";

}  // namespace veltrino::server
