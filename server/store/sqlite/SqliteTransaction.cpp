#include "server/store/sqlite/SqliteTransaction.h"

#include <sqlite3.h>

#include <chrono>
#include <string>

#include "server/store/RowMapping.h"
#include "server/store/TextKey.h"
#include "server/store/sqlite/SqliteStatement.h"

namespace veltrino::server {

using namespace rows;

namespace {

// Far beyond any client's retry of a request (its time-out offers one after 25 seconds).
constexpr std::int64_t kReplyKeptSeconds = 24 * 60 * 60;

}  // namespace

std::optional<Account> SqliteTransaction::accountWhere(std::string_view condition, std::string_view value) {
    if (value.empty()) return std::nullopt;
    SqliteStatement query(statements_,
                          concat({"SELECT ", kAccountColumns, " FROM accounts WHERE ", condition}));
    query.bindText(value);
    if (!query.step()) return std::nullopt;
    return readAccount(query);
}

std::optional<Account> SqliteTransaction::accountByUid(std::int64_t uid) {
    SqliteStatement query(statements_, concat({"SELECT ", kAccountColumns, " FROM accounts WHERE uid = ?"}));
    query.bindInt(uid);
    if (!query.step()) return std::nullopt;
    return readAccount(query);
}

std::optional<Account> SqliteTransaction::accountByFacebookId(std::string_view fbid) {
    return accountWhere("fbid = ?", fbid);
}

std::optional<Account> SqliteTransaction::accountByEmail(std::string_view email) {
    return accountWhere("email_key = ?", caseKey(email));
}

std::optional<Account> SqliteTransaction::accountByUsername(std::string_view username) {
    return accountWhere("username_key = ?", caseKey(username));
}

std::int64_t SqliteTransaction::insertAccount(const Account& account) {
    SqliteStatement insert(
        statements_,
        "INSERT INTO accounts (uid, username, username_key, email, email_key, password_hash, "
        "fbid, name, firstname, icon, android_push_ids, ios_push_ids, current_free_coins, "
        "coin_regen_start_date, saw_coin_special) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING uid");
    insert.bindOptionalInt(account.uid == 0 ? std::nullopt : std::optional(account.uid));
    bindAccountFields(insert, account);
    insert.step();
    const std::int64_t uid = insert.readInt();
    insert.run();
    return uid;
}

void SqliteTransaction::updateAccount(const Account& account) {
    SqliteStatement update(statements_,
                           "UPDATE accounts SET username = ?, username_key = ?, email = ?, email_key = ?, "
                           "password_hash = ?, fbid = ?, name = ?, firstname = ?, icon = ?, "
                           "android_push_ids = ?, ios_push_ids = ?, current_free_coins = ?, "
                           "coin_regen_start_date = ?, saw_coin_special = ? WHERE uid = ?");
    bindAccountFields(update, account);
    update.bindInt(account.uid);
    update.run();
}

std::optional<Game> SqliteTransaction::gameById(std::int64_t id) {
    SqliteStatement query(statements_, concat({"SELECT ", kGameColumns, " FROM games WHERE id = ?"}));
    query.bindInt(id);
    if (!query.step()) return std::nullopt;
    return readGame(query);
}

std::int64_t SqliteTransaction::insertGame(const Game& game) {
    SqliteStatement insert(
        statements_, concat({"INSERT INTO games (", kGameFieldList,
                             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                             "?, ?, ?) RETURNING id"}));
    bindGameFields(insert, game);
    insert.step();
    const std::int64_t id = insert.readInt();
    insert.run();
    return id;
}

void SqliteTransaction::updateGame(const Game& game) {
    SqliteStatement update(
        statements_,
        "UPDATE games SET p1uid = ?, p1username = ?, p1fbid = ?, p1name = ?, p1firstname = ?, "
        "p1icon = ?, p1lives = ?, p1_stage_seen = ?, p2uid = ?, p2username = ?, "
        "p2username_key = ?, p2fbid = ?, p2name = ?, p2firstname = ?, p2icon = ?, p2lives = ?, "
        "p2_stage_seen = ?, game_stage = ?, current_max_beats = ?, beats_data = ?, "
        "last_turn_by_id = ?, winner_id = ?, claimed_prize = ?, random_game = ?, "
        "last_submitter_name = ? WHERE id = ?");
    bindGameFields(update, game);
    update.bindInt(game.id);
    update.run();
}

std::vector<Game> SqliteTransaction::gamesOfPlayer(std::int64_t uid) {
    // "+?": a bare parameter compared with p2uid could match the partial indexes' "p2uid = 0", and
    // SQLite would then prepare the statement again for every new uid bound to it.
    SqliteStatement query(statements_, concat({"SELECT ", kGameColumns,
                                               " FROM games WHERE p1uid = ?1 OR p2uid = +?1 ORDER BY id"}));
    query.bindInt(uid);
    std::vector<Game> games;
    while (query.step()) games.push_back(readGame(query));
    return games;
}

void SqliteTransaction::attachPendingGames(std::int64_t uid, std::string_view fbid,
                                           std::string_view username) {
    if (!fbid.empty()) {
        SqliteStatement update(
            statements_, "UPDATE games SET p2uid = ? WHERE p2uid = 0 AND random_game = 0 AND p2fbid = ?");
        update.bindInt(uid).bindText(fbid).run();
    }
    if (!username.empty()) {
        SqliteStatement update(
            statements_,
            "UPDATE games SET p2uid = ? WHERE p2uid = 0 AND random_game = 0 AND p2username_key = ?");
        update.bindInt(uid).bindText(caseKey(username)).run();
    }
}

bool SqliteTransaction::hasPendingGames(std::string_view fbid, std::string_view username) {
    // The same conditions as attachPendingGames, through the same partial indexes.
    SqliteStatement query(
        statements_,
        "SELECT EXISTS (SELECT 1 FROM games WHERE p2uid = 0 AND random_game = 0 AND p2fbid = ?) "
        "OR EXISTS (SELECT 1 FROM games WHERE p2uid = 0 AND random_game = 0 AND p2username_key = ?)");
    query.bindTextOrNull(fbid).bindTextOrNull(caseKey(username));
    return query.step() && query.readBool();
}

void SqliteTransaction::enqueueOpenGame(std::int64_t gameId, std::int64_t creatorUid) {
    SqliteStatement insert(statements_, "INSERT INTO open_random_games (game_id, creator_uid) VALUES (?, ?)");
    insert.bindInt(gameId).bindInt(creatorUid).run();
}

std::optional<std::int64_t> SqliteTransaction::oldestOpenGameNotBy(std::int64_t uid) {
    SqliteStatement query(
        statements_, "SELECT game_id FROM open_random_games WHERE creator_uid <> ? ORDER BY game_id LIMIT 1");
    query.bindInt(uid);
    if (!query.step()) return std::nullopt;
    return query.readInt();
}

bool SqliteTransaction::isOpenGame(std::int64_t gameId) {
    SqliteStatement query(statements_, "SELECT 1 FROM open_random_games WHERE game_id = ?");
    query.bindInt(gameId);
    return query.step();
}

std::int64_t SqliteTransaction::openGameCount() {
    SqliteStatement query(statements_, "SELECT count(*) FROM open_random_games");
    query.step();
    return query.readInt();
}

bool SqliteTransaction::removeOpenGame(std::int64_t gameId) {
    SqliteStatement remove(statements_, "DELETE FROM open_random_games WHERE game_id = ?");
    return remove.bindInt(gameId).run() > 0;
}

void SqliteTransaction::insertSession(std::string_view tokenHash, std::int64_t uid, std::int64_t usedAt) {
    SqliteStatement insert(statements_, "INSERT INTO sessions (token_hash, uid, used_at) VALUES (?, ?, ?)");
    insert.bindText(tokenHash).bindInt(uid).bindInt(usedAt).run();
}

std::optional<StoredSession> SqliteTransaction::storedSession(std::string_view tokenHash) {
    SqliteStatement query(statements_, "SELECT uid, used_at FROM sessions WHERE token_hash = ?");
    query.bindText(tokenHash);
    if (!query.step()) return std::nullopt;
    StoredSession session;
    session.uid = query.readInt();
    session.usedAt = query.readInt();
    return session;
}

void SqliteTransaction::touchSession(std::string_view tokenHash, std::int64_t usedAt) {
    SqliteStatement update(statements_, "UPDATE sessions SET used_at = ? WHERE token_hash = ?");
    update.bindInt(usedAt).bindText(tokenHash).run();
}

void SqliteTransaction::deleteSession(std::string_view tokenHash) {
    SqliteStatement remove(statements_, "DELETE FROM sessions WHERE token_hash = ?");
    remove.bindText(tokenHash).run();
}

std::optional<std::string> SqliteTransaction::storedReply(std::string_view requestKey) {
    SqliteStatement query(statements_, "SELECT reply FROM request_replies WHERE request_key = ?");
    query.bindText(requestKey);
    if (!query.step()) return std::nullopt;
    return query.readBlob();
}

void SqliteTransaction::storeReply(std::string_view requestKey, std::string_view reply) {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    SqliteStatement insert(statements_,
                           "INSERT INTO request_replies (request_key, reply, stored_at) VALUES (?, ?, ?)");
    insert.bindText(requestKey).bindBlob(reply).bindInt(now).run();
    // Through the age index, so each call removes only the few replies that just grew too old.
    SqliteStatement prune(statements_, "DELETE FROM request_replies WHERE stored_at < ?");
    prune.bindInt(now - kReplyKeptSeconds).run();
}

}  // namespace veltrino::server
