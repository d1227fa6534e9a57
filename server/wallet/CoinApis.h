#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/billing/SandboxStore.h"
#include "server/http/ApiRoute.h"
#include "server/wallet/PurchaseCredit.h"
#include "server/wallet/Wallet.h"

namespace veltrino::server {

class SessionManager;
class Store;
struct ServerSettings;

// The wallet's routes and, when the settings name a sandbox key, the sandbox store's, and with an
// offer-wall key the ad network's reward notices, with what they share. Receipts verify against
// --billing-public-key, or with the sandbox (which the settings never give together with that key) against
// the sandbox's own.
class CoinApis {
public:
    // Throws std::runtime_error when the sandbox or offer-wall key file cannot be read or made.
    CoinApis(Store& store, SessionManager& sessions, const ServerSettings& settings);

    [[nodiscard]] std::vector<ApiRoute> routes();

private:
    Store& store_;
    SessionManager& sessions_;
    Wallet wallet_;
    std::optional<SandboxStore> sandbox_;
    PurchaseCredit purchases_;
    std::string offerWallSecret_;  // empty: no offer-wall route
    std::int64_t offerWallMaxCoins_;
};

}  // namespace veltrino::server
