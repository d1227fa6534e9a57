#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/platform/BillingService.h"

namespace veltrino::app {

class ProfileStore;

// Consumed purchases whose coins the wallet has not confirmed yet, kept in the profile record:
// a consumed purchase leaves the store's inventory, so without this a game that ends between the
// consume and the credit would lose the coins the player paid for. The next start sends them again;
// the wallet credits each purchase token once. Each entry is kept for the account that bought it:
// the wallet credits a receipt to its buyer only, so another player signed in on the device must
// neither send it nor drop it.
class PendingPackCredits {
public:
    static constexpr std::string_view key = "pendingCoinPackCredits";

    PendingPackCredits(ProfileStore& store, std::string userId) : store_(store), userId_(std::move(userId)) {}

    // This account's.
    [[nodiscard]] std::vector<OwnedPurchase> all() const;
    // Written before the consume is asked for; a purchase already listed is not added again.
    void add(const OwnedPurchase& purchase);
    void remove(std::string_view purchaseToken);

private:
    struct Entry {
        std::string userId;
        OwnedPurchase purchase;
    };
    [[nodiscard]] std::vector<Entry> entries() const;
    void write(const std::vector<Entry>& entries);

    ProfileStore& store_;
    std::string userId_;
};

}  // namespace veltrino::app
