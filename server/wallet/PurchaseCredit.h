#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace veltrino::server {

class Wallet;

// Turns a store receipt into bonus coins: only a receipt whose signature verifies against the
// billing public key, that the signed-in account bought, for a known pack; once per purchase token.
class PurchaseCredit {
public:
    struct Credited {
        std::int64_t balance = 0;
        std::int64_t coins = 0;
    };

    // An empty key refuses every receipt.
    PurchaseCredit(Wallet& wallet, std::string billingPublicKey)
        : wallet_(wallet), publicKey_(std::move(billingPublicKey)) {}

    // Throws WalletRefusal (BadReceipt, BadRequest) and credits nothing when refused.
    Credited credit(std::int64_t uid, std::string_view receipt, std::string_view signature);

private:
    Wallet& wallet_;
    std::string publicKey_;
};

}  // namespace veltrino::server
