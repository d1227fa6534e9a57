#pragma once

#include "protocol/amf/Value.h"
#include "tests/support/live/GatewayClient.h"
#include "tests/support/live/HttpClient.h"

#include <cstdint>
#include <string>

namespace veltrino::e2e {

// The game service's stored state as its own remote calls tell it, seen from a device of its own
// signed in to the e-mail player's account.
class ServiceView {
public:
    explicit ServiceView(std::string baseUrl) : base_(std::move(baseUrl)), client_(base_), observer_(base_) {}

    // Signs in with the account's address and password (the same call the game makes, without push
    // ids, so the game's own stay); the uid, or 0 when the service refuses.
    std::int64_t signIn(const std::string& email, const std::string& password);
    // The account record of that username (uid, username, fbid, name ...); undefined when none.
    amf::Value userNamed(const std::string& username);
    // The signed-in account's games, as its check-in lists them.
    amf::Value games();
    // The signed-in account's own row of its check-in (with the free coins as it last paid).
    amf::Value account();
    // The bonus coins in the signed-in account's wallet; throws when the wallet does not answer.
    std::int64_t walletBalance();

private:
    std::string base_;
    server::testing::GatewayClient client_;
    server::testing::GatewayClient observer_;  // signed in as an account of the view's own, for look-ups
    server::testing::HttpClient wallet_;
    std::int64_t uid_ = 0;
};

}  // namespace veltrino::e2e
