#pragma once

#include <string>

#include "tests/support/LoopbackServer.h"

namespace veltrino::server::testing {

// A Graph service on 127.0.0.1 for the identity check: the access token "fb-token-ID" belongs to
// the Facebook id ID; every other token is refused with 400.
class GraphStandIn {
public:
    GraphStandIn();

    [[nodiscard]] std::string baseUrl() const { return server_.url(""); }
    static std::string tokenFor(const std::string& facebookId) { return "fb-token-" + facebookId; }

private:
    support::LoopbackServer server_;
};

}  // namespace veltrino::server::testing
