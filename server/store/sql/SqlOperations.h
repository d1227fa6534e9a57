#pragma once

// The definitions of SqlTransaction, for the one file of each database that instantiates it. Each
// statement's text is put into the database's words once, on first use.
#include <algorithm>
#include <string>

#include "server/store/RowMapping.h"
#include "server/store/TextKey.h"
#include "server/store/sql/SqlDialect.h"
#include "server/store/sql/SqlTransaction.h"
#include "server/store/sql/SqlWalletOperations.h"

namespace veltrino::server {

namespace sql {

// Far beyond any client's retry of a request (its time-out offers one after 25 seconds).
inline constexpr std::int64_t kReplyKeptSeconds = 24 * 60 * 60;

}  // namespace sql

template <class Db>
void SqlTransaction<Db>::seen(const Game& game) {
    if (changes_ != nullptr) seen_.push_back(Seats{game.id, game.p1.uid, game.p2.uid});
}

template <class Db>
std::optional<Account> SqlTransaction<Db>::accountWhere(const std::string& sql, std::string_view value) {
    if (value.empty()) return std::nullopt;
    auto query = db_.statement(sql);
    query.bindText(value);
    if (!query.step()) return std::nullopt;
    return rows::readAccount(query);
}

template <class Db>
std::optional<Account> SqlTransaction<Db>::accountByUid(std::int64_t uid) {
    static const std::string sql =
        spelt(rows::concat({"SELECT ", rows::kAccountColumns, " FROM accounts WHERE uid = ?{for update}"}));
    auto query = db_.statement(sql);
    query.bindInt(uid);
    if (!query.step()) return std::nullopt;
    return rows::readAccount(query);
}

template <class Db>
std::optional<Account> SqlTransaction<Db>::accountByFacebookId(std::string_view fbid) {
    static const std::string sql =
        spelt(rows::concat({"SELECT ", rows::kAccountColumns, " FROM accounts WHERE fbid = ?"}));
    return accountWhere(sql, fbid);
}

template <class Db>
std::optional<Account> SqlTransaction<Db>::accountByEmail(std::string_view email) {
    static const std::string sql =
        spelt(rows::concat({"SELECT ", rows::kAccountColumns, " FROM accounts WHERE email_key = ?"}));
    return accountWhere(sql, caseKey(email));
}

template <class Db>
std::optional<Account> SqlTransaction<Db>::accountByUsername(std::string_view username) {
    static const std::string sql =
        spelt(rows::concat({"SELECT ", rows::kAccountColumns, " FROM accounts WHERE username_key = ?"}));
    return accountWhere(sql, caseKey(username));
}

template <class Db>
std::int64_t SqlTransaction<Db>::insertAccount(const Account& account) {
    constexpr std::string_view kFields =
        "username, username_key, email, email_key, password_hash, fbid, name, firstname, icon, "
        "android_push_ids, ios_push_ids, current_free_coins, coin_regen_start_date, saw_coin_special";
    constexpr std::string_view kValues = "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?";
    // uid 0 leaves the id to the database; any other is used as given.
    static const std::string next =
        spelt(rows::concat({"INSERT INTO accounts (", kFields, ") VALUES (", kValues, ") RETURNING uid"}));
    static const std::string given = spelt(
        rows::concat({"INSERT INTO accounts (", kFields, ", uid) VALUES (", kValues, ", ?) RETURNING uid"}));
    if (account.uid != 0) db_.idTaken("accounts", "uid", account.uid);
    auto insert = db_.statement(account.uid == 0 ? next : given);
    rows::bindAccountFields(insert, account);
    if (account.uid != 0) insert.bindInt(account.uid);
    insert.step();
    const std::int64_t uid = insert.readInt();
    insert.run();
    if (changes_ != nullptr) changes_->noteAccount(uid);
    return uid;
}

template <class Db>
void SqlTransaction<Db>::updateAccount(const Account& account) {
    static const std::string sql = spelt(
        "UPDATE accounts SET username = ?, username_key = ?, email = ?, email_key = ?, "
        "password_hash = ?, fbid = ?, name = ?, firstname = ?, icon = ?, "
        "android_push_ids = ?, ios_push_ids = ?, current_free_coins = ?, "
        "coin_regen_start_date = ?, saw_coin_special = ? WHERE uid = ?");
    if (changes_ != nullptr) changes_->noteAccount(account.uid);
    auto update = db_.statement(sql);
    rows::bindAccountFields(update, account);
    update.bindInt(account.uid);
    update.run();
}

template <class Db>
std::optional<Game> SqlTransaction<Db>::gameById(std::int64_t id) {
    static const std::string sql =
        spelt(rows::concat({"SELECT ", rows::kGameColumns, " FROM games WHERE id = ?{for update}"}));
    auto query = db_.statement(sql);
    query.bindInt(id);
    if (!query.step()) return std::nullopt;
    Game game = rows::readGame(query);
    seen(game);
    return game;
}

template <class Db>
std::int64_t SqlTransaction<Db>::insertGame(const Game& game) {
    static const std::string sql =
        spelt(rows::concat({"INSERT INTO games (", rows::kGameFieldList,
                            ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, ?) RETURNING id"}));
    if (changes_ != nullptr) changes_->notePlayers(game);
    auto insert = db_.statement(sql);
    rows::bindGameFields(insert, game);
    insert.step();
    const std::int64_t id = insert.readInt();
    insert.run();
    return id;
}

template <class Db>
void SqlTransaction<Db>::updateGame(const Game& game) {
    static const std::string sql = spelt(
        "UPDATE games SET p1uid = ?, p1username = ?, p1fbid = ?, p1name = ?, p1firstname = ?, "
        "p1icon = ?, p1lives = ?, p1_stage_seen = ?, p2uid = ?, p2username = ?, "
        "p2username_key = ?, p2fbid = ?, p2name = ?, p2firstname = ?, p2icon = ?, p2lives = ?, "
        "p2_stage_seen = ?, game_stage = ?, current_max_beats = ?, beats_data = ?, "
        "last_turn_by_id = ?, winner_id = ?, claimed_prize = ?, random_game = ?, "
        "last_submitter_name = ? WHERE id = ?");
    if (changes_ != nullptr) {
        // The players it had count too: the write may take one of them out of the game.
        const auto before = std::find_if(seen_.begin(), seen_.end(),
                                         [&game](const Seats& each) { return each.game == game.id; });
        if (before != seen_.end()) {
            changes_->noteAccount(before->p1);
            changes_->noteAccount(before->p2);
        } else if (auto stored = gameById(game.id)) {
            changes_->notePlayers(*stored);
        }
        changes_->notePlayers(game);
    }
    auto update = db_.statement(sql);
    rows::bindGameFields(update, game);
    update.bindInt(game.id);
    update.run();
}

template <class Db>
std::vector<Game> SqlTransaction<Db>::gamesOfPlayer(std::int64_t uid) {
    // "+?1": a bare parameter compared with p2uid could match the partial indexes' "p2uid = 0", and
    // SQLite would then prepare the statement again for every new uid bound to it.
    static const std::string sql = spelt(rows::concat(
        {"SELECT ", rows::kGameColumns, " FROM games WHERE p1uid = ?1 OR p2uid = +?1 ORDER BY id"}));
    // What a call decides from a player's whole list (a resent search finding the game it was
    // handed) must not race a second call for the same player on another process.
    db_.lockName("player " + std::to_string(uid));
    auto query = db_.statement(sql);
    query.bindInt(uid);
    std::vector<Game> games;
    while (query.step()) games.push_back(rows::readGame(query));
    for (const Game& game : games) seen(game);
    return games;
}

template <class Db>
void SqlTransaction<Db>::attachPendingGames(std::int64_t uid, std::string_view fbid,
                                            std::string_view username) {
    static const std::string byFbid =
        spelt("UPDATE games SET p2uid = ? WHERE p2uid = 0 AND {not random_game} AND p2fbid = ?");
    static const std::string byUsername =
        spelt("UPDATE games SET p2uid = ? WHERE p2uid = 0 AND {not random_game} AND p2username_key = ?");
    // The games' creators see the new player too, and which games those are is not told.
    if (changes_ != nullptr) changes_->everyAccount = true;
    if (!fbid.empty()) db_.statement(byFbid).bindInt(uid).bindText(fbid).run();
    if (!username.empty()) db_.statement(byUsername).bindInt(uid).bindText(caseKey(username)).run();
}

template <class Db>
bool SqlTransaction<Db>::hasPendingGames(std::string_view fbid, std::string_view username) {
    // The same conditions as attachPendingGames, through the same partial indexes; an empty text
    // is bound as NULL, which matches nothing.
    static const std::string sql = spelt(
        "SELECT EXISTS (SELECT 1 FROM games WHERE p2uid = 0 AND {not random_game} AND p2fbid = ?) "
        "OR EXISTS (SELECT 1 FROM games WHERE p2uid = 0 AND {not random_game} AND p2username_key = ?)");
    auto query = db_.statement(sql);
    query.bindTextOrNull(fbid).bindTextOrNull(caseKey(username));
    return query.step() && query.readBool();
}

template <class Db>
void SqlTransaction<Db>::enqueueOpenGame(std::int64_t gameId, std::int64_t creatorUid) {
    static const std::string sql =
        spelt("INSERT INTO open_random_games (game_id, creator_uid) VALUES (?, ?)");
    db_.statement(sql).bindInt(gameId).bindInt(creatorUid).run();
}

template <class Db>
std::optional<std::int64_t> SqlTransaction<Db>::oldestOpenGameNotBy(std::int64_t uid) {
    // A game another searcher is taking right now is skipped, not waited for: concurrent searches
    // on any number of processes each get a different game.
    static const std::string sql = spelt(
        "SELECT game_id FROM open_random_games WHERE creator_uid <> ? ORDER BY game_id LIMIT 1{skip locked}");
    auto query = db_.statement(sql);
    query.bindInt(uid);
    if (!query.step()) return std::nullopt;
    return query.readInt();
}

template <class Db>
bool SqlTransaction<Db>::isOpenGame(std::int64_t gameId) {
    static const std::string sql = spelt("SELECT 1 FROM open_random_games WHERE game_id = ?");
    auto query = db_.statement(sql);
    query.bindInt(gameId);
    return query.step();
}

template <class Db>
std::int64_t SqlTransaction<Db>::openGameCount() {
    static const std::string sql = spelt("SELECT count(*) FROM open_random_games");
    auto query = db_.statement(sql);
    query.step();
    return query.readInt();
}

template <class Db>
bool SqlTransaction<Db>::removeOpenGame(std::int64_t gameId) {
    static const std::string sql = spelt("DELETE FROM open_random_games WHERE game_id = ?");
    return db_.statement(sql).bindInt(gameId).run() > 0;
}

template <class Db>
void SqlTransaction<Db>::insertSession(std::string_view tokenHash, std::int64_t uid, std::int64_t usedAt) {
    static const std::string sql = spelt("INSERT INTO sessions (token_hash, uid, used_at) VALUES (?, ?, ?)");
    db_.statement(sql).bindText(tokenHash).bindInt(uid).bindInt(usedAt).run();
}

template <class Db>
std::optional<StoredSession> SqlTransaction<Db>::storedSession(std::string_view tokenHash) {
    static const std::string sql = spelt("SELECT uid, used_at FROM sessions WHERE token_hash = ?");
    auto query = db_.statement(sql);
    query.bindText(tokenHash);
    if (!query.step()) return std::nullopt;
    StoredSession session;
    session.uid = query.readInt();
    session.usedAt = query.readInt();
    return session;
}

template <class Db>
void SqlTransaction<Db>::touchSession(std::string_view tokenHash, std::int64_t usedAt) {
    static const std::string sql = spelt("UPDATE sessions SET used_at = ? WHERE token_hash = ?");
    db_.statement(sql).bindInt(usedAt).bindText(tokenHash).run();
}

template <class Db>
void SqlTransaction<Db>::deleteSession(std::string_view tokenHash) {
    static const std::string sql = spelt("DELETE FROM sessions WHERE token_hash = ?");
    db_.statement(sql).bindText(tokenHash).run();
}

template <class Db>
std::optional<std::string> SqlTransaction<Db>::storedReply(std::string_view requestKey) {
    static const std::string sql = spelt("SELECT reply FROM request_replies WHERE request_key = ?");
    // A retry reaching another process while the first attempt is still running waits for it here,
    // then finds its reply instead of applying the call a second time.
    db_.lockName(rows::concat({"request ", requestKey}));
    auto query = db_.statement(sql);
    query.bindText(requestKey);
    if (!query.step()) return std::nullopt;
    return query.readBlob();
}

template <class Db>
void SqlTransaction<Db>::storeReply(std::string_view requestKey, std::string_view reply) {
    static const std::string insert =
        spelt("INSERT INTO request_replies (request_key, reply, stored_at) VALUES (?, ?, {now})");
    // Through the age index, so each call removes only the few replies that just grew too old.
    static const std::string prune = spelt("DELETE FROM request_replies WHERE stored_at < {now} - ?");
    db_.statement(insert).bindText(requestKey).bindBlob(reply).run();
    db_.statement(prune).bindInt(sql::kReplyKeptSeconds).run();
}

}  // namespace veltrino::server
