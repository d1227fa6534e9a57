#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "server/auth/IdentityVerifier.h"

namespace veltrino::server {

// Asks the Graph service which app and whose account an access token belongs to
// ({base}/debug_token?input_token=…); only a valid token of this game's app id proves its person.
// With no base address or app id nothing can be checked, so no Facebook id is ever trusted.
// Safe to call from several threads at once; the token is never written to the log.
class GraphIdentityVerifier final : public IdentityVerifier {
public:
    GraphIdentityVerifier(std::string graphBase, std::string appId, std::chrono::milliseconds timeout);

    std::optional<std::string> facebookIdForToken(std::string_view accessToken) override;

private:
    [[nodiscard]] std::optional<std::string> idIfOurs(std::string_view debugReply) const;

    std::string graphBase_;
    std::string appId_;
    std::chrono::milliseconds timeout_;
};

}  // namespace veltrino::server
