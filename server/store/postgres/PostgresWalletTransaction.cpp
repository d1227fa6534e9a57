// The bonus-coin and sandbox-store operations of PostgresTransaction.
#include <string>

#include "server/store/RowMapping.h"
#include "server/store/postgres/PgStatement.h"
#include "server/store/postgres/PostgresTransaction.h"

namespace veltrino::server {

using namespace rows;

// An account that has had no change yet has no wallet row and counts as 0; reading does not create
// one.
std::int64_t PostgresTransaction::walletBalance(std::int64_t uid) {
    PgStatement query(connection_, "SELECT balance FROM wallets WHERE uid = $1");
    query.bindInt(uid);
    return query.step() ? query.readInt() : 0;
}

std::optional<std::int64_t> PostgresTransaction::changeWalletBalance(std::int64_t uid, std::int64_t change) {
    // Makes sure there is a row for the update to lock and check. An existing balance is left as
    // it is, because a conflict on uid does nothing.
    PgStatement open(connection_,
                     "INSERT INTO wallets (uid, balance) VALUES ($1, 0) ON CONFLICT (uid) DO NOTHING");
    open.bindInt(uid).run();
    // The check and the change are one statement on a locked row: a concurrent spend on another
    // process waits, then is checked against the balance this one left.
    PgStatement update(connection_,
                       "UPDATE wallets SET balance = balance + $1 WHERE uid = $2 AND balance + $1 >= 0 "
                       "RETURNING balance");
    update.bindInt(change).bindInt(uid);
    // No row back means the change would take the balance below zero. With a balance of 30, a
    // change of -50 fails the condition and gives nothing, while -30 passes and returns 0.
    if (!update.step()) return std::nullopt;
    return update.readInt();
}

// The lock is held to the end of the transaction, so the caller can find no entry, change the
// balance and append the entry without another process doing the same in between. A row lock could
// not do this, as there is no row yet.
std::optional<WalletEntry> PostgresTransaction::walletEntry(std::string_view key) {
    // Two processes handling the same idempotency key take turns, so the second finds the first's entry.
    lockName(concat({"wallet ", key}));
    PgStatement query(connection_,
                      concat({"SELECT ", kWalletColumns, " FROM wallet_ledger WHERE idempotency_key = $1"}));
    query.bindText(key);
    if (!query.step()) return std::nullopt;
    return readWalletEntry(query);
}

void PostgresTransaction::appendWalletEntry(const WalletEntry& entry) {
    PgStatement insert(connection_, concat({"INSERT INTO wallet_ledger (", kWalletColumns,
                                            ") VALUES ($1, $2, $3, $4, $5)"}));
    // Bound in the order of kWalletColumns, which readWalletEntry's queries also select; a change
    // to that list must be followed here.
    insert.bindInt(entry.uid)
        .bindInt(entry.change)
        .bindInt(entry.balanceAfter)
        .bindText(entry.key)
        .bindText(entry.reason)
        .run();
}

// Entries come in the order of their ids; an account without changes gets an empty list.
std::vector<WalletEntry> PostgresTransaction::walletLedger(std::int64_t uid) {
    PgStatement query(connection_,
                      concat({"SELECT ", kWalletColumns, " FROM wallet_ledger WHERE uid = $1 ORDER BY id"}));
    query.bindInt(uid);
    std::vector<WalletEntry> entries;
    while (query.step()) entries.push_back(readWalletEntry(query));
    return entries;
}

void PostgresTransaction::insertSandboxPurchase(const SandboxPurchase& purchase) {
    PgStatement insert(connection_, concat({"INSERT INTO sandbox_purchases (", kPurchaseColumns,
                                            ", consumed) VALUES ($1, $2, $3, $4, $5, FALSE)"}));
    // The five values follow kPurchaseColumns. The consumed column is added after them as a
    // literal, so a new purchase starts out owned.
    insert.bindText(purchase.purchaseToken)
        .bindInt(purchase.uid)
        .bindText(purchase.productId)
        .bindText(purchase.receipt)
        .bindText(purchase.signature)
        .run();
}

std::vector<SandboxPurchase> PostgresTransaction::ownedSandboxPurchases(std::int64_t uid) {
    PgStatement query(connection_,
                      concat({"SELECT ", kPurchaseColumns,
                              " FROM sandbox_purchases WHERE uid = $1 AND NOT consumed ORDER BY id"}));
    query.bindInt(uid);
    std::vector<SandboxPurchase> owned;
    while (query.step()) owned.push_back(readSandboxPurchase(query));
    return owned;
}

// The test and the marking are one statement, so a purchase is consumed once: a second call waits
// for the row, then finds it consumed and gets nothing. An unknown token or one of another account
// gives nothing as well.
std::optional<SandboxPurchase> PostgresTransaction::consumeSandboxPurchase(std::int64_t uid,
                                                                           std::string_view purchaseToken) {
    PgStatement update(connection_, concat({"UPDATE sandbox_purchases SET consumed = TRUE WHERE uid = $1 AND "
                                            "purchase_token = $2 AND NOT consumed RETURNING ",
                                            kPurchaseColumns}));
    update.bindInt(uid).bindText(purchaseToken);
    if (!update.step()) return std::nullopt;
    return readSandboxPurchase(update);
}

}  // namespace veltrino::server
