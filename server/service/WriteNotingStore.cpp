/*
 * Wraps a store so that cached check-in replies are dropped once a transaction may have changed
 * them. The work runs against a transaction that forwards each operation to the real one and
 * collects the accounts its writes touch; reads of games only remember who sat in them. When the
 * real store's transaction has returned or thrown, the collected accounts are forgotten in the
 * cache. A transaction that only reads collects nothing, so the cache stays as it is.
 */
#include "server/service/WriteNotingStore.h"

#include <algorithm>

#include "server/service/CheckInCache.h"

namespace veltrino::server {

namespace {

// A game's players as a transaction read them.
struct Seats {
    std::int64_t game = 0;
    std::int64_t p1 = 0;
    std::int64_t p2 = 0;
};

// The accounts whose check-in a transaction's writes change.
struct Touched {
    // May hold the same uid several times; duplicates only repeat the forgetting.
    std::vector<std::int64_t> uids;
    // Overrides the list: when set, the whole cache goes and the uids no longer matter.
    bool all = false;

    // Uid 0 is a seat without an account, as in an open random game, so there is no reply to
    // forget.
    void note(std::int64_t uid) {
        if (uid != 0) uids.push_back(uid);
    }
    void notePlayers(const Game& game) {
        note(game.p1.uid);
        note(game.p2.uid);
    }
};

// Passes every operation on, noting what the writes touch. A game's players as the transaction
// read it are noted when it is written, since a write may take a player out of it.
class NotingTransaction : public StoreTransaction {
public:
    NotingTransaction(StoreTransaction& tx, Touched& touched) : tx_(tx), touched_(touched) {}

    std::optional<Account> accountByUid(std::int64_t uid) override { return tx_.accountByUid(uid); }
    std::optional<Account> accountByFacebookId(std::string_view fbid) override {
        return tx_.accountByFacebookId(fbid);
    }
    std::optional<Account> accountByEmail(std::string_view email) override {
        return tx_.accountByEmail(email);
    }
    std::optional<Account> accountByUsername(std::string_view username) override {
        return tx_.accountByUsername(username);
    }
    // The uid to note is the one the insert returns, so noting has to follow the write here.
    std::int64_t insertAccount(const Account& account) override {
        const std::int64_t uid = tx_.insertAccount(account);
        touched_.note(uid);
        return uid;
    }
    void updateAccount(const Account& account) override {
        touched_.note(account.uid);
        tx_.updateAccount(account);
    }

    // Reading touches nobody yet; the seats are only kept in case updateGame writes this game
    // later.
    std::optional<Game> gameById(std::int64_t id) override {
        auto game = tx_.gameById(id);
        if (game) seen(*game);
        return game;
    }
    std::int64_t insertGame(const Game& game) override {
        touched_.notePlayers(game);
        return tx_.insertGame(game);
    }
    // Notes the players from before and after the write. If a game read with players 3 and 7 is
    // written back with its second seat emptied, 3 and 7 come from the read and 3 again from the
    // write, so 7's reply goes too.
    void updateGame(const Game& game) override {
        const auto before = std::find_if(read_.begin(), read_.end(),
                                         [&game](const Seats& each) { return each.game == game.id; });
        // The first match is the earliest read. Players seated by later writes in the same
        // transaction were noted by those writes.
        if (before != read_.end()) {
            touched_.note(before->p1);
            // The work never read this game here, so its stored players are fetched now; after the
            // update below they would be gone.
            touched_.note(before->p2);
        } else if (auto stored = tx_.gameById(game.id)) {
            touched_.notePlayers(*stored);
        }
        touched_.notePlayers(game);
        tx_.updateGame(game);
    }
    std::vector<Game> gamesOfPlayer(std::int64_t uid) override {
        auto games = tx_.gamesOfPlayer(uid);
        for (const Game& game : games) seen(game);
        return games;
    }
    void attachPendingGames(std::int64_t uid, std::string_view fbid, std::string_view username) override {
        // The games' creators see the new player too, and which games those are is not told.
        touched_.all = true;
        tx_.attachPendingGames(uid, fbid, username);
    }
    bool hasPendingGames(std::string_view fbid, std::string_view username) override {
        return tx_.hasPendingGames(fbid, username);
    }

    // From here on calls pass through without a note: queue, session, stored reply, wallet and
    // purchase writes leave the kept check-ins in place. If a check-in reply came to depend on one
    // of them, that write would have to note its account.
    void enqueueOpenGame(std::int64_t gameId, std::int64_t creatorUid) override {
        tx_.enqueueOpenGame(gameId, creatorUid);
    }
    std::optional<std::int64_t> oldestOpenGameNotBy(std::int64_t uid) override {
        return tx_.oldestOpenGameNotBy(uid);
    }
    bool isOpenGame(std::int64_t gameId) override { return tx_.isOpenGame(gameId); }
    bool removeOpenGame(std::int64_t gameId) override { return tx_.removeOpenGame(gameId); }
    std::int64_t openGameCount() override { return tx_.openGameCount(); }

    void insertSession(std::string_view tokenHash, std::int64_t uid, std::int64_t usedAt) override {
        tx_.insertSession(tokenHash, uid, usedAt);
    }
    std::optional<StoredSession> storedSession(std::string_view tokenHash) override {
        return tx_.storedSession(tokenHash);
    }
    void touchSession(std::string_view tokenHash, std::int64_t usedAt) override {
        tx_.touchSession(tokenHash, usedAt);
    }
    void deleteSession(std::string_view tokenHash) override { tx_.deleteSession(tokenHash); }

    std::optional<std::string> storedReply(std::string_view requestKey) override {
        return tx_.storedReply(requestKey);
    }
    void storeReply(std::string_view requestKey, std::string_view reply) override {
        tx_.storeReply(requestKey, reply);
    }

    std::int64_t walletBalance(std::int64_t uid) override { return tx_.walletBalance(uid); }
    std::optional<std::int64_t> changeWalletBalance(std::int64_t uid, std::int64_t change) override {
        return tx_.changeWalletBalance(uid, change);
    }
    std::optional<WalletEntry> walletEntry(std::string_view key) override { return tx_.walletEntry(key); }
    void appendWalletEntry(const WalletEntry& entry) override { tx_.appendWalletEntry(entry); }
    std::vector<WalletEntry> walletLedger(std::int64_t uid) override { return tx_.walletLedger(uid); }

    void insertSandboxPurchase(const SandboxPurchase& purchase) override {
        tx_.insertSandboxPurchase(purchase);
    }
    std::vector<SandboxPurchase> ownedSandboxPurchases(std::int64_t uid) override {
        return tx_.ownedSandboxPurchases(uid);
    }
    std::optional<SandboxPurchase> consumeSandboxPurchase(std::int64_t uid,
                                                          std::string_view purchaseToken) override {
        return tx_.consumeSandboxPurchase(uid, purchaseToken);
    }

private:
    // Appends without looking for an earlier entry, so a game read twice has two, and updateGame
    // relies on their order.
    void seen(const Game& game) { read_.push_back(Seats{game.id, game.p1.uid, game.p2.uid}); }

    StoreTransaction& tx_;
    Touched& touched_;
    std::vector<Seats> read_;
};

}  // namespace

void WriteNotingStore::transact(const std::function<void(StoreTransaction&)>& work) {
    // Lives outside the store's call because it is needed after the transaction object is gone,
    // also when the work threw.
    Touched touched;
    // Forgotten after the commit, never before: a read that began before it could otherwise fill
    // the cache again with what the commit replaced. A failed transaction forgets too, as its
    // outcome may be unknown.
    const auto forget = [&] {
        if (touched.all) return cache_.forgetAll();
        for (const std::int64_t uid : touched.uids) cache_.forget(uid);
    };
    try {
        store_.transact([&](StoreTransaction& tx) {
            // Made afresh for each run of the work, so remembered seats never carry over from one
            // run to another, while touched accounts add up.
            NotingTransaction noting(tx, touched);
            work(noting);
        });
    } catch (...) {
        // Covers what was noted up to the throw; the caller still gets the original exception.
        forget();
        throw;
    }
    forget();
}

}  // namespace veltrino::server
