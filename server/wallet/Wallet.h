#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/WalletEntry.h"
#include "server/wallet/Award.h"

namespace veltrino::server {

class Store;

// A change the wallet refuses; nothing was stored.
class WalletRefusal : public std::runtime_error {
public:
    enum class Kind { BalanceTooLow, BadRequest, KeyReused, BadReceipt, NotEarned };
    WalletRefusal(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    [[nodiscard]] Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Bonus coins per account: a balance that never goes below zero and a ledger entry for every
// change. Every change carries an idempotency key: the same change sent again answers the balance
// and changes nothing; the key sent with a different change is refused. Thread-safe.
class Wallet {
public:
    // The largest single change, far above any pack, so no sum can overflow.
    static constexpr std::int64_t kMaxChange = 1'000'000;

    explicit Wallet(Store& store) : store_(store) {}

    std::int64_t balance(std::int64_t uid);
    // The key of a spend is the client's own: each account has its own key space.
    std::int64_t spend(std::int64_t uid, std::int64_t amount, std::string_view clientKey);
    // Credits an award once per event; the same event again answers the balance.
    std::int64_t award(const Award& award);
    // Credits a bought pack once per purchase token, over every account.
    std::int64_t creditPurchase(std::int64_t uid, std::int64_t coins, std::string_view purchaseToken,
                                std::string_view productId);
    std::vector<WalletEntry> ledger(std::int64_t uid);

private:
    std::int64_t apply(const WalletEntry& wanted);

    Store& store_;
};

}  // namespace veltrino::server
