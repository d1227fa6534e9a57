#pragma once

#include <cstdint>
#include <string>

#include "server/http/ApiRoute.h"

namespace veltrino::server {

class Store;
class Wallet;

struct OfferWallSettings {
    std::string secret;  // shared with the ad network, never built in
    std::int64_t maxCoins = 100;
};

// The ad network's reward notices (protocol/offerwall/RewardNotice.h): a notice signed with the
// shared secret credits its coins to its account once per transaction; the same notice again
// answers 200 and credits nothing. Answers 403 for a signature that does not verify, 409 for a
// transaction already credited with other coins or to another account, 404 for an unknown account
// and 400 for a notice out of bounds.
ApiRoute offerRewardRoute(Wallet& wallet, Store& store, const OfferWallSettings& settings);

}  // namespace veltrino::server
