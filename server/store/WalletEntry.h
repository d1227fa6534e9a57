#pragma once

#include <cstdint>
#include <string>

namespace veltrino::server {

// One change of an account's bonus coins. The ledger of an account sums to its balance.
struct WalletEntry {
    std::int64_t uid = 0;
    std::int64_t change = 0;  // credited when positive, spent when negative
    std::int64_t balanceAfter = 0;
    std::string key;     // idempotency key, unique over every account
    std::string reason;  // "award KIND", "spend" or "purchase PRODUCT"
};

// A coin pack bought from the sandbox store, owned by an account until it is consumed.
struct SandboxPurchase {
    std::string purchaseToken;
    std::int64_t uid = 0;
    std::string productId;
    std::string receipt;    // the signed text, exactly as signed
    std::string signature;  // Base64 of the detached signature
};

}  // namespace veltrino::server
