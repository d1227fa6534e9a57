#include "app/helpers/coins/PendingPackCredits.h"

#include <algorithm>

#include "app/helpers/store/ProfileStore.h"

namespace veltrino::app {

namespace {

std::string textIn(const ProfileValue::Record& record, const char* name) {
    const auto field = record.find(name);
    if (field == record.end()) return {};
    const auto* text = field->second.as<std::string>();
    return text != nullptr ? *text : std::string();
}

}  // namespace

std::vector<OwnedPurchase> PendingPackCredits::all() const {
    std::vector<OwnedPurchase> purchases;
    const auto* list = store_.get(key).as<ProfileValue::Array>();
    if (list == nullptr) return purchases;
    for (const ProfileValue& value : *list) {
        const auto* record = value.as<ProfileValue::Record>();
        if (record == nullptr) continue;
        OwnedPurchase purchase{textIn(*record, "itemId"), textIn(*record, "purchaseToken"),
                               textIn(*record, "receipt"), textIn(*record, "signature")};
        // An entry damaged on disk cannot be credited; it is dropped, not sent.
        if (!purchase.purchaseToken.empty()) purchases.push_back(std::move(purchase));
    }
    return purchases;
}

void PendingPackCredits::add(const OwnedPurchase& purchase) {
    auto purchases = all();
    const bool listed = std::any_of(purchases.begin(), purchases.end(), [&](const OwnedPurchase& p) {
        return p.purchaseToken == purchase.purchaseToken;
    });
    if (listed) return;
    purchases.push_back(purchase);
    write(purchases);
}

void PendingPackCredits::remove(std::string_view purchaseToken) {
    auto purchases = all();
    const auto kept = std::remove_if(purchases.begin(), purchases.end(), [&](const OwnedPurchase& p) {
        return p.purchaseToken == purchaseToken;
    });
    if (kept == purchases.end()) return;
    purchases.erase(kept, purchases.end());
    write(purchases);
}

void PendingPackCredits::write(const std::vector<OwnedPurchase>& purchases) {
    if (purchases.empty()) {
        store_.remove({key});
        return;
    }
    ProfileValue::Array list;
    for (const OwnedPurchase& p : purchases) {
        list.emplace_back(ProfileValue::Record{{"itemId", p.itemId},
                                               {"purchaseToken", p.purchaseToken},
                                               {"receipt", p.receipt},
                                               {"signature", p.signature}});
    }
    store_.set(key, std::move(list));
}

}  // namespace veltrino::app
