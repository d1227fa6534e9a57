/*
 * Reads and changes bonus-coin balances. Spending, awards and purchases each check their input,
 * build a ledger entry with a signed change and a key, and pass it to apply, which does the rest
 * in one transaction. The key makes a repeated request harmless, and its prefix ("account-",
 * "award:" or "purchase:") keeps the three sources from colliding.
 */
#include "server/wallet/Wallet.h"

#include <algorithm>

#include "protocol/gateway/WireNames.h"
#include "server/store/Store.h"

namespace veltrino::server {

namespace {

constexpr std::size_t kMaxKeyLength = 128;

// Amounts are positive whatever the direction; spend negates after this check, so a negative
// amount cannot be used to add coins.
void checkAmount(std::int64_t amount) {
    if (amount < 1 || amount > Wallet::kMaxChange) {
        throw WalletRefusal(WalletRefusal::Kind::BadRequest, "the amount must be a whole number from 1 to " +
                                                                 std::to_string(Wallet::kMaxChange));
    }
}

// Keys come from clients; only a plain, bounded alphabet is stored.
void checkKey(std::string_view key) {
    const bool plain = std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.';
    });
    if (key.empty() || key.size() > kMaxKeyLength || !plain) {
        throw WalletRefusal(WalletRefusal::Kind::BadRequest,
                            "the key must be 1 to 128 letters, digits, '-', '_' or '.'");
    }
}

// The uid keeps clients apart: key "k1" of account 3 is stored as "account-3:k1", so another
// account can use "k1" too.
std::string clientScoped(std::int64_t uid, std::string_view key) {
    checkKey(key);
    return "account-" + std::to_string(uid) + ":" + std::string(key);
}

// balanceAfter is left out on purpose: it is still 0 in the wanted entry, while the stored one
// holds the real balance.
bool sameChange(const WalletEntry& stored, const WalletEntry& wanted) {
    return stored.uid == wanted.uid && stored.change == wanted.change && stored.reason == wanted.reason;
}

}  // namespace

std::int64_t Wallet::balance(std::int64_t uid) {
    return inReadTransaction(store_, [&](StoreTransaction& tx) { return tx.walletBalance(uid); });
}

std::int64_t Wallet::spend(std::int64_t uid, std::int64_t amount, std::string_view clientKey) {
    checkAmount(amount);
    return apply(WalletEntry{uid, -amount, 0, clientScoped(uid, clientKey), "spend"});
}

std::int64_t Wallet::award(const Award& award) {
    checkAmount(award.coins);
    return apply(WalletEntry{award.uid, award.coins, 0, "award:" + award.event, award.reason});
}

// The key holds the purchase token but not the account, so a token credited to one account is
// refused with KeyReused for another.
std::int64_t Wallet::creditPurchase(std::int64_t uid, std::int64_t coins, std::string_view purchaseToken,
                                    std::string_view productId) {
    checkAmount(coins);
    checkKey(purchaseToken);
    return apply(WalletEntry{uid, coins, 0, "purchase:" + std::string(purchaseToken),
                             "purchase " + std::string(productId)});
}

std::vector<WalletEntry> Wallet::ledger(std::int64_t uid) {
    return inReadTransaction(store_, [&](StoreTransaction& tx) { return tx.walletLedger(uid); });
}

// One transaction: the key check, the guarded balance change and the ledger entry commit together.
std::int64_t Wallet::apply(const WalletEntry& wanted) {
    // Spending 4 of 10 coins under a new key stores a change of -4 with balanceAfter 6 and returns
    // 6. The same request again finds the key and changes nothing.
    return inTransaction(store_, [&](StoreTransaction& tx) {
        if (const auto stored = tx.walletEntry(wanted.key)) {
            if (!sameChange(*stored, wanted)) {
                throw WalletRefusal(WalletRefusal::Kind::KeyReused,
                                    "this key was already used for another change");
            }
            // A repeat gets the balance of now, not the one recorded then: if 5 coins were added
            // after the spend that left 6, it returns 11.
            return tx.walletBalance(wanted.uid);
        }
        const auto balance = tx.changeWalletBalance(wanted.uid, wanted.change);
        // No entry has been written at this point, so the key stays unused and the same request
        // can succeed later, once the balance suffices.
        if (!balance)
            throw WalletRefusal(WalletRefusal::Kind::BalanceTooLow, std::string(wire::kBalanceTooLow));
        WalletEntry entry = wanted;
        entry.balanceAfter = *balance;
        tx.appendWalletEntry(entry);
        return *balance;
    });
}

}  // namespace veltrino::server
