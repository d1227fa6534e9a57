#pragma once

#include <string>
#include <string_view>

namespace veltrino::offerwall {

// How an ad network tells the game service, server to server, that a player completed an offer:
// POST kRewardPath with a JSON body {"transaction": T, "account": UID, "coins": N} and the header
// "Authorization: HMAC-SHA256 HEX", HEX being the HMAC-SHA256 of the body's exact bytes under the
// secret both sides were given. The transaction names the completion: sent again, it credits nothing.
inline constexpr std::string_view kRewardPath = "/offer-wall/reward";
inline constexpr std::string_view kScheme = "HMAC-SHA256 ";

// The Authorization header's value for this body.
std::string authorization(std::string_view secret, std::string_view body);

// Whether the header signs exactly this body under the secret; compared in constant time.
bool signedBy(std::string_view secret, std::string_view body, std::string_view authorizationHeader);

}  // namespace veltrino::offerwall
