/*
 * Builds the coin routes from the settings and owns the objects they share. The constructor
 * settles which billing key receipts are checked against and loads the key files; routes() then
 * adds the sandbox and offer-wall routes only where their keys were set. The offer-wall route
 * refers to the wallet held here, so this object must outlive the routes it hands out.
 */
#include "server/wallet/CoinApis.h"

#include "server/auth/SecretFile.h"
#include "server/billing/SandboxKeyFile.h"
#include "server/billing/SandboxStoreApi.h"
#include "server/config/ServerSettings.h"
#include "server/logging/Log.h"
#include "server/wallet/OfferRewardApi.h"
#include "server/wallet/WalletApi.h"

namespace veltrino::server {

namespace {

std::optional<SandboxStore> sandboxOf(Store& store, const ServerSettings& settings) {
    if (settings.billingSandboxKey.empty()) return std::nullopt;
    return std::optional<SandboxStore>(std::in_place, store,
                                       loadOrCreateSandboxKey(settings.billingSandboxKey));
}

// A sandbox takes precedence over the configured public key. With neither, the key returned is
// empty, and PurchaseCredit then refuses every receipt.
std::string billingKeyOf(const ServerSettings& settings, const std::optional<SandboxStore>& sandbox) {
    if (!sandbox) {
        if (settings.billingPublicKey.empty())
            logLine("no --billing-public-key given: no purchase can be credited");
        return settings.billingPublicKey;
    }
    logLine(
        "SANDBOX: serving the sandbox store under /sandbox-store/, which hands out coin packs "
        "without payment (--billing-sandbox-key); never on a public service");
    return sandbox->publicKey();
}

}  // namespace

// Members are initialised in the order the class declares them: wallet_ and sandbox_ must stay
// declared before purchases_, which refers to the one and takes its key from the other.
CoinApis::CoinApis(Store& store, SessionManager& sessions, const ServerSettings& settings)
    : store_(store),
      sessions_(sessions),
      wallet_(store),
      sandbox_(sandboxOf(store, settings)),
      purchases_(wallet_, billingKeyOf(settings, sandbox_)),
      offerWallSecret_(settings.offerWallKey.empty()
                           ? std::string()
                           : loadOrCreateSecret(settings.offerWallKey, "offer wall key")),
      offerWallMaxCoins_(settings.offerWallMaxCoins) {}

std::vector<ApiRoute> CoinApis::routes() {
    std::vector<ApiRoute> all{walletRoute(WalletParts{wallet_, purchases_, sessions_, store_})};
    if (sandbox_) all.push_back(sandboxStoreRoute(*sandbox_, sessions_));
    if (!offerWallSecret_.empty())
        all.push_back(
            offerRewardRoute(wallet_, store_, OfferWallSettings{offerWallSecret_, offerWallMaxCoins_}));
    return all;
}

}  // namespace veltrino::server
