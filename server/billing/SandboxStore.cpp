/*
 * Sells, lists and consumes sandbox purchases on top of the store's transactions. A sale is
 * checked, given a random token, written out as a receipt and signed, and only then inserted.
 * Later calls look purchases up by account, and by token when consuming. The object itself keeps
 * only the key and a reference to the store, so ownership lives entirely in the store.
 */
#include "server/billing/SandboxStore.h"

#include <sodium.h>

#include <algorithm>
#include <array>

#include "server/auth/Digest.h"
#include "server/auth/Sodium.h"
#include "server/billing/Receipt.h"
#include "server/store/Store.h"

namespace veltrino::server {

namespace {

constexpr std::size_t kMaxProductId = 64;

void checkProduct(std::string_view productId) {
    const bool plain = std::all_of(productId.begin(), productId.end(), [](char c) {
        // Plain ranges do not depend on the locale: "coins_100" passes, while "Coins_100" fails on
        // its capital.
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    });
    // all_of holds for an empty range, so an empty id needs its own test.
    if (productId.empty() || productId.size() > kMaxProductId || !plain)
        throw SandboxStore::BadProduct("a product id is 1 to 64 of a-z, 0-9, '_' and '.'");
}

std::string newPurchaseToken() {
    ensureSodium();
    // 16 random bytes become a token of 32 hex digits.
    std::array<unsigned char, 16> random{};
    randombytes_buf(random.data(), random.size());
    return toHex(random.data(), random.size());
}

}  // namespace

SandboxPurchase SandboxStore::purchase(std::int64_t uid, std::string_view productId) {
    checkProduct(productId);
    SandboxPurchase bought;
    bought.purchaseToken = newPurchaseToken();
    bought.uid = uid;
    bought.productId = productId;
    // The signature covers these exact characters, so receipt and signature belong together and
    // reformatting the JSON would break the match.
    bought.receipt = receiptText(Receipt{bought.productId, bought.purchaseToken, uid});
    bought.signature = sign(key_, bought.receipt);
    store_.transact([&](StoreTransaction& tx) { tx.insertSandboxPurchase(bought); });
    return bought;
}

std::vector<SandboxPurchase> SandboxStore::inventory(std::int64_t uid) {
    return inTransaction(store_, [&](StoreTransaction& tx) { return tx.ownedSandboxPurchases(uid); });
}

std::optional<SandboxPurchase> SandboxStore::consume(std::int64_t uid, std::string_view purchaseToken) {
    return inTransaction(store_,
                         [&](StoreTransaction& tx) { return tx.consumeSandboxPurchase(uid, purchaseToken); });
}

}  // namespace veltrino::server
