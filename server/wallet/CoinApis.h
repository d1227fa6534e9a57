#pragma once

#include <optional>
#include <vector>

#include "server/billing/SandboxStore.h"
#include "server/http/ApiRoute.h"
#include "server/wallet/PurchaseCredit.h"
#include "server/wallet/Wallet.h"

namespace veltrino::server {

class SessionManager;
class Store;
struct ServerSettings;

// The wallet's routes and, when the settings name a sandbox key, the sandbox store's, with what
// they share. Receipts verify against --billing-public-key, or with the sandbox (which the
// settings never give together with that key) against the sandbox's own.
class CoinApis {
public:
    // Throws std::runtime_error when the sandbox key file cannot be read or made.
    CoinApis(Store& store, SessionManager& sessions, const ServerSettings& settings);

    [[nodiscard]] std::vector<ApiRoute> routes();

private:
    Store& store_;
    SessionManager& sessions_;
    Wallet wallet_;
    std::optional<SandboxStore> sandbox_;
    PurchaseCredit purchases_;
};

}  // namespace veltrino::server
