#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "server/store/Account.h"
#include "server/store/CommitHooks.h"
#include "server/store/Game.h"
#include "server/store/WalletEntry.h"

namespace veltrino::server {

struct StoredSession {
    std::int64_t uid = 0;
    std::int64_t usedAt = 0;  // seconds since the epoch
};

// The operations of one atomic unit of work. Lookups of usernames and e-mails ignore ASCII case.
class StoreTransaction {
public:
    virtual ~StoreTransaction() = default;

    virtual std::optional<Account> accountByUid(std::int64_t uid) = 0;
    virtual std::optional<Account> accountByFacebookId(std::string_view fbid) = 0;
    virtual std::optional<Account> accountByEmail(std::string_view email) = 0;
    virtual std::optional<Account> accountByUsername(std::string_view username) = 0;
    // Stores a new account; uid 0 takes the next free id, any other uid is used as given. Returns the uid.
    virtual std::int64_t insertAccount(const Account& account) = 0;
    // Rewrites every field of the account with this uid.
    virtual void updateAccount(const Account& account) = 0;

    virtual std::optional<Game> gameById(std::int64_t id) = 0;
    virtual std::int64_t insertGame(const Game& game) = 0;  // returns the new id
    virtual void updateGame(const Game& game) = 0;
    // Games in which the account is player 1 or player 2, oldest first.
    virtual std::vector<Game> gamesOfPlayer(std::int64_t uid) = 0;
    // Makes the account player 2 of the games created for its Facebook id or username before it
    // had an account (random games excepted). Empty texts match nothing.
    virtual void attachPendingGames(std::int64_t uid, std::string_view fbid, std::string_view username) = 0;
    // Whether attachPendingGames would find anything, so that a caller may skip the write; a store
    // that cannot tell cheaply answers true.
    virtual bool hasPendingGames(std::string_view /*fbid*/, std::string_view /*username*/) { return true; }

    // The queue of open random games, oldest first.
    virtual void enqueueOpenGame(std::int64_t gameId, std::int64_t creatorUid) = 0;
    virtual std::optional<std::int64_t> oldestOpenGameNotBy(std::int64_t uid) = 0;
    virtual bool isOpenGame(std::int64_t gameId) = 0;
    virtual bool removeOpenGame(std::int64_t gameId) = 0;  // false when it was not queued
    virtual std::int64_t openGameCount() = 0;

    // Sessions by token digest, with the time each was last used (seconds since the epoch).
    virtual void insertSession(std::string_view tokenHash, std::int64_t uid, std::int64_t usedAt) = 0;
    virtual std::optional<StoredSession> storedSession(std::string_view tokenHash) = 0;
    virtual void touchSession(std::string_view tokenHash, std::int64_t usedAt) = 0;
    virtual void deleteSession(std::string_view tokenHash) = 0;

    // Replies already given to requests that changed data, by request key, so a resent request
    // gets the same answer without being applied again.
    virtual std::optional<std::string> storedReply(std::string_view requestKey) = 0;
    virtual void storeReply(std::string_view requestKey, std::string_view reply) = 0;

    // Bonus coins: 0 for an account that never had any.
    virtual std::int64_t walletBalance(std::int64_t uid) = 0;
    // Adds change to the balance in one statement unless that would take it below zero, so two
    // concurrent spends can never both pass the check. The new balance, or nothing when refused.
    virtual std::optional<std::int64_t> changeWalletBalance(std::int64_t uid, std::int64_t change) = 0;
    virtual std::optional<WalletEntry> walletEntry(std::string_view key) = 0;
    // Fails (StoreError) when the key is in the ledger already.
    virtual void appendWalletEntry(const WalletEntry& entry) = 0;
    // Oldest first.
    virtual std::vector<WalletEntry> walletLedger(std::int64_t uid) = 0;

    // The sandbox store's purchases (only used when the service runs it).
    virtual void insertSandboxPurchase(const SandboxPurchase& purchase) = 0;
    // Owned and not yet consumed, oldest first.
    virtual std::vector<SandboxPurchase> ownedSandboxPurchases(std::int64_t uid) = 0;
    // Marks the account's purchase consumed; nothing when it owns no such unconsumed purchase.
    virtual std::optional<SandboxPurchase> consumeSandboxPurchase(std::int64_t uid,
                                                                  std::string_view purchaseToken) = 0;
};

// Durable storage of accounts, games, the open-game queue, sessions, replies and bonus coins.
// Thread-safe.
class Store {
public:
    virtual ~Store() = default;

    // Runs work as one transaction: committed when it returns, rolled back when it throws (the
    // exception is passed on). Throws StoreError when the database fails.
    virtual void transact(const std::function<void(StoreTransaction&)>& work) = 0;

    // Runs work that only reads, as one transaction that sees what was committed before it began.
    // A store may run it beside other reads and a write; then a write inside it fails with
    // StoreError. By default it is an ordinary transaction.
    virtual void read(const std::function<void(StoreTransaction&)>& work) { transact(work); }

    // Whether units of work run one after the other, so that work a caller can do before its unit,
    // in a read, shortens every other caller's wait as well as its own.
    [[nodiscard]] virtual bool writesOneAtATime() const { return false; }

    // Answers whether the database can be used at all (for a health check).
    virtual bool healthy() = 0;

    // Those told what each unit of work changed once it has committed (see CommitHooks).
    virtual CommitHooks& commitHooks() = 0;
};

namespace detail {

template <class Work>
auto computedIn(Store& store, void (Store::*run)(const std::function<void(StoreTransaction&)>&), Work& work)
    -> std::invoke_result_t<Work&, StoreTransaction&> {
    using Result = std::invoke_result_t<Work&, StoreTransaction&>;
    if constexpr (std::is_void_v<Result>) {
        (store.*run)(work);
    } else {
        std::optional<Result> result;
        (store.*run)([&](StoreTransaction& tx) { result.emplace(work(tx)); });
        return std::move(*result);
    }
}

}  // namespace detail

// transact() for work that computes a value.
template <class Work>
auto inTransaction(Store& store, Work&& work) -> std::invoke_result_t<Work&, StoreTransaction&> {
    return detail::computedIn(store, &Store::transact, work);
}

// read() for work that computes a value.
template <class Work>
auto inReadTransaction(Store& store, Work&& work) -> std::invoke_result_t<Work&, StoreTransaction&> {
    return detail::computedIn(store, &Store::read, work);
}

}  // namespace veltrino::server
