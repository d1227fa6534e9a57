#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltrino::server {

// Tells which Facebook id an access token belongs to; the service trusts a Facebook id only
// through this. Called from several worker threads at once.
class IdentityVerifier {
public:
    virtual ~IdentityVerifier() = default;

    // The Facebook id the token was issued for, or nothing when the token is empty, expired or unknown.
    virtual std::optional<std::string> facebookIdForToken(std::string_view accessToken) = 0;
};

}  // namespace veltrino::server
