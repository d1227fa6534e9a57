/*
 * Keeps wallet balances, the ledger of their changes and sandbox purchases by running SQL on the
 * open transaction's handle. Statement text is put into the database's dialect on first use and
 * kept in a function-local static. A balance change writes no ledger entry and an append changes
 * no balance, so a caller that wants the two to agree looks up the key, changes the balance and
 * appends the entry in one transaction.
 */
#pragma once

// The bonus-coin and sandbox-store operations of SqlTransaction (see SqlOperations.h).
#include <string>

#include "server/store/RowMapping.h"
#include "server/store/sql/SqlDialect.h"
#include "server/store/sql/SqlTransaction.h"

namespace veltrino::server {

template <class Db>
std::int64_t SqlTransaction<Db>::walletBalance(std::int64_t uid) {
    static const std::string sql = spelt("SELECT balance FROM wallets WHERE uid = ?");
    auto query = db_.statement(sql);
    query.bindInt(uid);
    // No row reads as balance 0, and reading creates none.
    return query.step() ? query.readInt() : 0;
}

template <class Db>
std::optional<std::int64_t> SqlTransaction<Db>::changeWalletBalance(std::int64_t uid, std::int64_t change) {
    static const std::string open =
        spelt("INSERT INTO wallets (uid, balance) VALUES (?, 0) ON CONFLICT (uid) DO NOTHING");
    // The check and the change are one statement on the row, so a concurrent spend (on another
    // process, it waits for the row) is checked against the balance this one left.
    static const std::string update = spelt(
        "UPDATE wallets SET balance = balance + ?1 WHERE uid = ?2 AND balance + ?1 >= 0 RETURNING balance");
    // The update matches only an existing row: without this insert a first credit would look like
    // a refused spend. A balance already there stays as it is.
    db_.statement(open).bindInt(uid).run();
    auto query = db_.statement(update);
    // ?1 stands twice in the text but is bound once, so the change goes first and uid second.
    query.bindInt(change).bindInt(uid);
    // No row back means the balance would fall below zero: 30 with a change of -50 is refused,
    // while 30 with -30 returns 0.
    if (!query.step()) return std::nullopt;
    return query.readInt();
}

// A miss keeps the lock too, so an entry appended later in the same transaction is in place before
// the next handler of this key looks.
template <class Db>
std::optional<WalletEntry> SqlTransaction<Db>::walletEntry(std::string_view key) {
    static const std::string sql = spelt(
        rows::concat({"SELECT ", rows::kWalletColumns, " FROM wallet_ledger WHERE idempotency_key = ?"}));
    // Two processes handling the same idempotency key take turns, so the second finds the first's entry.
    db_.lockName(rows::concat({"wallet ", key}));
    auto query = db_.statement(sql);
    query.bindText(key);
    if (!query.step()) return std::nullopt;
    return rows::readWalletEntry(query);
}

template <class Db>
void SqlTransaction<Db>::appendWalletEntry(const WalletEntry& entry) {
    static const std::string sql = spelt(
        rows::concat({"INSERT INTO wallet_ledger (", rows::kWalletColumns, ") VALUES (?, ?, ?, ?, ?)"}));
    // Binds follow the order of kWalletColumns; a column added there needs a placeholder and a
    // bind here.
    db_.statement(sql)
        .bindInt(entry.uid)
        .bindInt(entry.change)
        .bindInt(entry.balanceAfter)
        .bindText(entry.key)
        .bindText(entry.reason)
        .run();
}

template <class Db>
std::vector<WalletEntry> SqlTransaction<Db>::walletLedger(std::int64_t uid) {
    static const std::string sql = spelt(
        rows::concat({"SELECT ", rows::kWalletColumns, " FROM wallet_ledger WHERE uid = ? ORDER BY id"}));
    auto query = db_.statement(sql);
    query.bindInt(uid);
    std::vector<WalletEntry> entries;
    while (query.step()) entries.push_back(rows::readWalletEntry(query));
    return entries;
}

template <class Db>
void SqlTransaction<Db>::insertSandboxPurchase(const SandboxPurchase& purchase) {
    static const std::string sql =
        spelt(rows::concat({"INSERT INTO sandbox_purchases (", rows::kPurchaseColumns,
                            ", consumed) VALUES (?, ?, ?, ?, ?, {no})"}));
    db_.statement(sql)
        .bindText(purchase.purchaseToken)
        .bindInt(purchase.uid)
        .bindText(purchase.productId)
        .bindText(purchase.receipt)
        .bindText(purchase.signature)
        .run();
}

template <class Db>
std::vector<SandboxPurchase> SqlTransaction<Db>::ownedSandboxPurchases(std::int64_t uid) {
    static const std::string sql =
        spelt(rows::concat({"SELECT ", rows::kPurchaseColumns,
                            " FROM sandbox_purchases WHERE uid = ? AND {not consumed} ORDER BY id"}));
    auto query = db_.statement(sql);
    query.bindInt(uid);
    std::vector<SandboxPurchase> owned;
    while (query.step()) owned.push_back(rows::readSandboxPurchase(query));
    return owned;
}

template <class Db>
std::optional<SandboxPurchase> SqlTransaction<Db>::consumeSandboxPurchase(std::int64_t uid,
                                                                          std::string_view purchaseToken) {
    // Test and mark are one update, so a purchase is handed out once: a second call for the same
    // token finds it consumed and returns nullopt, as does an unknown token or one under another
    // uid.
    static const std::string sql = spelt(
        rows::concat({"UPDATE sandbox_purchases SET consumed = {yes} WHERE uid = ? AND purchase_token = ? "
                      "AND {not consumed} RETURNING ",
                      rows::kPurchaseColumns}));
    auto query = db_.statement(sql);
    query.bindInt(uid).bindText(purchaseToken);
    if (!query.step()) return std::nullopt;
    return rows::readSandboxPurchase(query);
}

}  // namespace veltrino::server
