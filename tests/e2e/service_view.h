#pragma once

#include "protocol/amf/Value.h"
#include "tests/server/integration/gateway_client.h"

#include <cstdint>
#include <string>

namespace veltrino::e2e {

// The game service's stored state as its own remote calls tell it, seen from a device of its own
// signed in to the e-mail player's account.
class ServiceView {
public:
    explicit ServiceView(const std::string& baseUrl) : client_(baseUrl) {}

    // Signs in with the account's address and password (the same call the game makes, without push
    // ids, so the game's own stay); the uid, or 0 when the service refuses.
    std::int64_t signIn(const std::string& email, const std::string& password);
    // The account record of that username (uid, username, fbid, name ...); undefined when none.
    amf::Value userNamed(const std::string& username);
    // The signed-in account's games, as its check-in lists them.
    amf::Value games();

private:
    server::testing::GatewayClient client_;
    std::int64_t uid_ = 0;
};

}  // namespace veltrino::e2e
