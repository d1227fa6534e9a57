#pragma once

#include <string_view>
#include <vector>

#include "app/platform/BillingService.h"

namespace veltrino::app {

class ProfileStore;

// Consumed purchases whose coins the wallet has not confirmed yet, kept in the profile record:
// a consumed purchase leaves the store's inventory, so without this a game that ends between the
// consume and the credit would lose the coins the player paid for. The next start sends them again;
// the wallet credits each purchase token once.
class PendingPackCredits {
public:
    static constexpr std::string_view key = "pendingCoinPackCredits";

    explicit PendingPackCredits(ProfileStore& store) : store_(store) {}

    [[nodiscard]] std::vector<OwnedPurchase> all() const;
    // Written before the consume is asked for; a purchase already listed is not added again.
    void add(const OwnedPurchase& purchase);
    void remove(std::string_view purchaseToken);

private:
    void write(const std::vector<OwnedPurchase>& purchases);

    ProfileStore& store_;
};

}  // namespace veltrino::app
