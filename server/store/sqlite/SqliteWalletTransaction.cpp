// The bonus-coin and sandbox-store operations of SqliteTransaction.
#include "server/store/RowMapping.h"
#include "server/store/sqlite/SqliteStatement.h"
#include "server/store/sqlite/SqliteTransaction.h"

namespace veltrino::server {

using namespace rows;

// An account without a wallet row reads as balance 0, and reading does not create the row.
std::int64_t SqliteTransaction::walletBalance(std::int64_t uid) {
    SqliteStatement query(statements_, "SELECT balance FROM wallets WHERE uid = ?");
    query.bindInt(uid);
    return query.step() ? query.readInt() : 0;
}

// Opens the wallet at 0 if it has none, so the update below has a row to work on and nullopt can
// only mean that the balance would fall below zero.
std::optional<std::int64_t> SqliteTransaction::changeWalletBalance(std::int64_t uid, std::int64_t change) {
    SqliteStatement open(statements_,
                         "INSERT INTO wallets (uid, balance) VALUES (?, 0) ON CONFLICT (uid) DO NOTHING");
    open.bindInt(uid).run();
    // The check and the change are one statement. With balance 5, a change of -7 would give -2, so
    // no row matches and the balance stays 5; a change of -5 matches and returns 0. ?1 appears
    // twice but is bound once, so change is bound first and uid second.
    SqliteStatement update(
        statements_,
        "UPDATE wallets SET balance = balance + ?1 WHERE uid = ?2 AND balance + ?1 >= 0 RETURNING balance");
    update.bindInt(change).bindInt(uid);
    if (!update.step()) return std::nullopt;
    return update.readInt();
}

// Searches by key alone, whatever the account, so the caller has to compare the stored entry with
// the one it wants.
std::optional<WalletEntry> SqliteTransaction::walletEntry(std::string_view key) {
    SqliteStatement query(statements_, "SELECT " + std::string(kWalletColumns) +
                                           " FROM wallet_ledger WHERE idempotency_key = ?");
    query.bindText(key);
    if (!query.step()) return std::nullopt;
    return readWalletEntry(query);
}

// The values must be bound in the order in which kWalletColumns names the columns. The caller has
// to fill in balanceAfter before this.
void SqliteTransaction::appendWalletEntry(const WalletEntry& entry) {
    SqliteStatement insert(statements_, "INSERT INTO wallet_ledger (" + std::string(kWalletColumns) +
                                            ") VALUES (?, ?, ?, ?, ?)");
    insert.bindInt(entry.uid)
        .bindInt(entry.change)
        .bindInt(entry.balanceAfter)
        .bindText(entry.key)
        .bindText(entry.reason)
        .run();
}

// Entries come in the order of their row ids; an account without any gets an empty vector.
std::vector<WalletEntry> SqliteTransaction::walletLedger(std::int64_t uid) {
    SqliteStatement query(statements_, "SELECT " + std::string(kWalletColumns) +
                                           " FROM wallet_ledger WHERE uid = ? ORDER BY id");
    query.bindInt(uid);
    std::vector<WalletEntry> entries;
    while (query.step()) entries.push_back(readWalletEntry(query));
    return entries;
}

// The literal 0 stores the purchase as not consumed, so ownedSandboxPurchases lists it until
// consumeSandboxPurchase marks it.
void SqliteTransaction::insertSandboxPurchase(const SandboxPurchase& purchase) {
    SqliteStatement insert(statements_, "INSERT INTO sandbox_purchases (" + std::string(kPurchaseColumns) +
                                            ", consumed) VALUES (?, ?, ?, ?, ?, 0)");
    insert.bindText(purchase.purchaseToken)
        .bindInt(purchase.uid)
        .bindText(purchase.productId)
        .bindText(purchase.receipt)
        .bindText(purchase.signature)
        .run();
}

std::vector<SandboxPurchase> SqliteTransaction::ownedSandboxPurchases(std::int64_t uid) {
    SqliteStatement query(statements_,
                          "SELECT " + std::string(kPurchaseColumns) +
                              " FROM sandbox_purchases WHERE uid = ? AND consumed = 0 ORDER BY id");
    query.bindInt(uid);
    std::vector<SandboxPurchase> owned;
    while (query.step()) owned.push_back(readSandboxPurchase(query));
    return owned;
}

// Finding the purchase and marking it are one statement, so a token is consumed once: a second
// call no longer matches consumed = 0 and gets nullopt, as do an unknown token and one that
// another account owns.
std::optional<SandboxPurchase> SqliteTransaction::consumeSandboxPurchase(std::int64_t uid,
                                                                         std::string_view purchaseToken) {
    SqliteStatement update(statements_,
                           "UPDATE sandbox_purchases SET consumed = 1 WHERE uid = ? AND purchase_token = ? "
                           "AND consumed = 0 RETURNING " +
                               std::string(kPurchaseColumns));
    update.bindInt(uid).bindText(purchaseToken);
    if (!update.step()) return std::nullopt;
    return readSandboxPurchase(update);
}

}  // namespace veltrino::server
