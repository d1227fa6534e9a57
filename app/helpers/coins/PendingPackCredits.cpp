/*
 * Keeps a list of purchases under one key of the profile store, shared by all accounts on the
 * device. Nothing is cached: each operation reads the list afresh through entries(), and add and
 * remove write the whole list back through write(). That is why they work on the unfiltered
 * entries, while all() narrows them to this account.
 */
#include "app/helpers/coins/PendingPackCredits.h"

#include <algorithm>

#include "app/helpers/store/ProfileStore.h"

namespace veltrino::app {

namespace {

// A missing field and one that is not a string both read as empty, so entries() needs only its
// token check to spot an unusable record.
std::string textIn(const ProfileValue::Record& record, const char* name) {
    const auto field = record.find(name);
    if (field == record.end()) return {};
    const auto* text = field->second.as<std::string>();
    return text != nullptr ? *text : std::string();
}

}  // namespace

std::vector<PendingPackCredits::Entry> PendingPackCredits::entries() const {
    std::vector<Entry> entries;
    const auto* list = store_.get(key).as<ProfileValue::Array>();
    // No stored array under the key counts as an empty list.
    if (list == nullptr) return entries;
    for (const ProfileValue& value : *list) {
        const auto* record = value.as<ProfileValue::Record>();
        if (record == nullptr) continue;
        Entry entry{textIn(*record, "userId"),
                    {textIn(*record, "itemId"), textIn(*record, "purchaseToken"), textIn(*record, "receipt"),
                     textIn(*record, "signature")}};
        // An entry damaged on disk cannot be credited; it is dropped, not sent.
        if (!entry.purchase.purchaseToken.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<OwnedPurchase> PendingPackCredits::all() const {
    std::vector<OwnedPurchase> mine;
    // entries() builds a new vector for this call, so moving purchases out of it leaves the stored
    // list untouched.
    for (Entry& entry : entries()) {
        if (entry.userId == userId_) mine.push_back(std::move(entry.purchase));
    }
    return mine;
}

void PendingPackCredits::add(const OwnedPurchase& purchase) {
    auto listed = entries();
    // The token is compared across all accounts, so a purchase listed for one user is not listed
    // again for another.
    const bool known = std::any_of(listed.begin(), listed.end(), [&](const Entry& entry) {
        return entry.purchase.purchaseToken == purchase.purchaseToken;
    });
    if (known) return;
    listed.push_back({userId_, purchase});
    write(listed);
}

void PendingPackCredits::remove(std::string_view purchaseToken) {
    auto listed = entries();
    const auto kept = std::remove_if(listed.begin(), listed.end(), [&](const Entry& entry) {
        return entry.purchase.purchaseToken == purchaseToken;
    });
    // An unknown token returns before the write, so repeating a removal costs no store change.
    if (kept == listed.end()) return;
    listed.erase(kept, listed.end());
    write(listed);
}

void PendingPackCredits::write(const std::vector<Entry>& entries) {
    // The key is removed with the last entry, so an empty array is not stored.
    if (entries.empty()) {
        store_.remove({key});
        return;
    }
    ProfileValue::Array list;
    for (const Entry& entry : entries) {
        const OwnedPurchase& p = entry.purchase;
        list.emplace_back(ProfileValue::Record{{"userId", entry.userId},
                                               {"itemId", p.itemId},
                                               {"purchaseToken", p.purchaseToken},
                                               {"receipt", p.receipt},
                                               {"signature", p.signature}});
    }
    store_.set(key, std::move(list));
}

}  // namespace veltrino::app
