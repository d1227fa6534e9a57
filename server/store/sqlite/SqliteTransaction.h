#pragma once

#include "server/store/Store.h"

namespace veltrino::server {

class SqliteStatementCache;

// The store's operations on an open connection inside a transaction that SqliteStore began.
class SqliteTransaction : public StoreTransaction {
public:
    explicit SqliteTransaction(SqliteStatementCache& statements) : statements_(statements) {}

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
    std::optional<Account> accountWhere(std::string_view condition, std::string_view value);

    SqliteStatementCache& statements_;
};

}  // namespace veltrino::server
