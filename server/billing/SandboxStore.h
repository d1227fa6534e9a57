#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/billing/ReceiptSignature.h"
#include "server/store/WalletEntry.h"

namespace veltrino::server {

class Store;

// A store for trying purchases on one machine: it sells any product id at once, like a real store
// answers a paid purchase, with a fresh purchase token and a receipt signed by its own key. The
// purchase is owned until consumed. Thread-safe.
class SandboxStore {
public:
    // A product id outside [a-z0-9_.]{1,64}.
    class BadProduct : public std::invalid_argument {
    public:
        using std::invalid_argument::invalid_argument;
    };

    SandboxStore(Store& store, SigningKey key) : store_(store), key_(std::move(key)) {}

    SandboxPurchase purchase(std::int64_t uid, std::string_view productId);
    std::vector<SandboxPurchase> inventory(std::int64_t uid);
    // Nothing when the account owns no unconsumed purchase with this token.
    std::optional<SandboxPurchase> consume(std::int64_t uid, std::string_view purchaseToken);

    // Base64, what the wallet verifies receipts against.
    [[nodiscard]] std::string publicKey() const { return toBase64(key_.publicKey); }

private:
    Store& store_;
    SigningKey key_;
};

}  // namespace veltrino::server
