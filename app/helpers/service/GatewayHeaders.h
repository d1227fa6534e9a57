#pragma once

#include <string_view>

// Names of the remoting headers the game service speaks besides the calls themselves.
namespace veltrino::app::gateway_headers {

// The session token: answered by the account calls, sent back with every call.
inline constexpr std::string_view session = "VeltrinoSession";
// The Facebook access token the service checks a Facebook id against.
inline constexpr std::string_view facebookToken = "VeltrinoFacebookToken";

}  // namespace veltrino::app::gateway_headers
