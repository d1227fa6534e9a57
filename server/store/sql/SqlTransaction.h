#pragma once

#include <string>
#include <vector>

#include "server/store/CommitHooks.h"
#include "server/store/Store.h"
#include "server/store/sql/SqlDialect.h"

namespace veltrino::server {

// The store's operations, written once for every database. Db is one database's side of an open
// transaction, a small handle passed by value:
//   static constexpr SqlDialect kDialect;           how its statements are spelt
//   statement(const std::string& sql)               a statement binding and reading left to right
//   lockName(std::string_view name)                 holds a lock named by the text until the end, where
//                                                   transactions on other connections write at once
//   idTaken(table, column, id)                      an id given explicitly, which later inserts skip
// Instantiated once per database, beside its Db (see SqlOperations.h).
template <class Db>
class SqlTransaction final : public StoreTransaction {
public:
    // changes: where writes note what they change, or null when nobody listens.
    SqlTransaction(Db db, StoreChanges* changes) : db_(db), changes_(changes) {}

    std::optional<Account> accountByUid(std::int64_t uid) override;
    std::optional<Account> accountByFacebookId(std::string_view fbid) override;
    std::optional<Account> accountByEmail(std::string_view email) override;
    std::optional<Account> accountByUsername(std::string_view username) override;
    std::int64_t insertAccount(const Account& account) override;
    void updateAccount(const Account& account) override;

    std::optional<Game> gameById(std::int64_t id) override;
    std::int64_t insertGame(const Game& game) override;
    void updateGame(const Game& game) override;
    std::vector<Game> gamesOfPlayer(std::int64_t uid) override;
    void attachPendingGames(std::int64_t uid, std::string_view fbid, std::string_view username) override;
    bool hasPendingGames(std::string_view fbid, std::string_view username) override;

    void enqueueOpenGame(std::int64_t gameId, std::int64_t creatorUid) override;
    std::optional<std::int64_t> oldestOpenGameNotBy(std::int64_t uid) override;
    bool isOpenGame(std::int64_t gameId) override;
    std::int64_t openGameCount() override;
    bool removeOpenGame(std::int64_t gameId) override;

    void insertSession(std::string_view tokenHash, std::int64_t uid, std::int64_t usedAt) override;
    std::optional<StoredSession> storedSession(std::string_view tokenHash) override;
    void touchSession(std::string_view tokenHash, std::int64_t usedAt) override;
    void deleteSession(std::string_view tokenHash) override;

    std::optional<std::string> storedReply(std::string_view requestKey) override;
    void storeReply(std::string_view requestKey, std::string_view reply) override;

    std::int64_t walletBalance(std::int64_t uid) override;
    std::optional<std::int64_t> changeWalletBalance(std::int64_t uid, std::int64_t change) override;
    std::optional<WalletEntry> walletEntry(std::string_view key) override;
    void appendWalletEntry(const WalletEntry& entry) override;
    std::vector<WalletEntry> walletLedger(std::int64_t uid) override;

    void insertSandboxPurchase(const SandboxPurchase& purchase) override;
    std::vector<SandboxPurchase> ownedSandboxPurchases(std::int64_t uid) override;
    std::optional<SandboxPurchase> consumeSandboxPurchase(std::int64_t uid,
                                                          std::string_view purchaseToken) override;

private:
    // A game's players as this transaction read them.
    struct Seats {
        std::int64_t game = 0;
        std::int64_t p1 = 0;
        std::int64_t p2 = 0;
    };

    // The text in this database's words (see SqlDialect).
    static std::string spelt(std::string_view text) { return inDialect(text, Db::kDialect); }
    std::optional<Account> accountWhere(const std::string& sql, std::string_view value);
    void seen(const Game& game);

    Db db_;
    StoreChanges* changes_;
    std::vector<Seats> seen_;
};

}  // namespace veltrino::server
