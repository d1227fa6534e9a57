#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "server/auth/IdentityVerifier.h"

namespace veltrino::server {

// Asks the Graph service whose account an access token belongs to ({base}/me?fields=id).
// With no base address nothing can be checked, so no Facebook id is ever trusted.
// Safe to call from several threads at once; the token is never written to the log.
class GraphIdentityVerifier final : public IdentityVerifier {
public:
    explicit GraphIdentityVerifier(std::string graphBase,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(5));

    std::optional<std::string> facebookIdForToken(std::string_view accessToken) override;

private:
    std::string graphBase_;
    std::chrono::milliseconds timeout_;
};

}  // namespace veltrino::server
