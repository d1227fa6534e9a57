#include "server/store/postgres/PostgresTransaction.h"

#include <string>

#include "server/store/RowMapping.h"
#include "server/store/TextKey.h"
#include "server/store/postgres/PgStatement.h"

namespace veltrino::server {

using namespace rows;

void PostgresTransaction::lockName(std::string_view name) {
    // A separate statement: under READ COMMITTED the next statement's snapshot is taken after the
    // wait, so it sees what the previous holder committed.
    PgStatement lock(connection_, "SELECT pg_advisory_xact_lock(hashtextextended($1, 0))");
    lock.bindText(name).step();
}

std::optional<Account> PostgresTransaction::accountWhere(std::string_view condition, std::string_view value) {
    if (value.empty()) return std::nullopt;
    PgStatement query(connection_, concat({"SELECT ", kAccountColumns, " FROM accounts WHERE ", condition}));
    query.bindText(value);
    if (!query.step()) return std::nullopt;
    return readAccount(query);
}

std::optional<Account> PostgresTransaction::accountByUid(std::int64_t uid) {
    PgStatement query(connection_,
                      concat({"SELECT ", kAccountColumns, " FROM accounts WHERE uid = $1 FOR UPDATE"}));
    query.bindInt(uid);
    if (!query.step()) return std::nullopt;
    return readAccount(query);
}

std::optional<Account> PostgresTransaction::accountByFacebookId(std::string_view fbid) {
    return accountWhere("fbid = $1", fbid);
}

std::optional<Account> PostgresTransaction::accountByEmail(std::string_view email) {
    return accountWhere("email_key = $1", caseKey(email));
}

std::optional<Account> PostgresTransaction::accountByUsername(std::string_view username) {
    return accountWhere("username_key = $1", caseKey(username));
}

std::int64_t PostgresTransaction::insertAccount(const Account& account) {
    if (account.uid != 0) {
        // An explicit uid (the demo accounts) moves the id sequence past it, so later accounts
        // never draw it: the same rule as the SQLite file's next-larger id.
        PgStatement advance(connection_,
                            "SELECT setval(pg_get_serial_sequence('accounts', 'uid'), "
                            "GREATEST($1, (SELECT last_value FROM accounts_uid_seq)))");
        advance.bindInt(account.uid).step();
    }
    PgStatement insert(connection_,
                       "INSERT INTO accounts (uid, username, username_key, email, email_key, password_hash, "
                       "fbid, name, firstname, icon, android_push_ids, ios_push_ids, current_free_coins, "
                       "coin_regen_start_date, saw_coin_special) "
                       "VALUES (COALESCE($1, nextval(pg_get_serial_sequence('accounts', 'uid'))), "
                       "$2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15) RETURNING uid");
    insert.bindOptionalInt(account.uid == 0 ? std::nullopt : std::optional(account.uid));
    bindAccountFields(insert, account);
    insert.step();
    return insert.readInt();
}

void PostgresTransaction::updateAccount(const Account& account) {
    PgStatement update(connection_,
                       "UPDATE accounts SET username = $1, username_key = $2, email = $3, email_key = $4, "
                       "password_hash = $5, fbid = $6, name = $7, firstname = $8, icon = $9, "
                       "android_push_ids = $10, ios_push_ids = $11, current_free_coins = $12, "
                       "coin_regen_start_date = $13, saw_coin_special = $14 WHERE uid = $15");
    bindAccountFields(update, account);
    update.bindInt(account.uid);
    update.run();
}

std::optional<Game> PostgresTransaction::gameById(std::int64_t id) {
    PgStatement query(connection_, concat({"SELECT ", kGameColumns, " FROM games WHERE id = $1 FOR UPDATE"}));
    query.bindInt(id);
    if (!query.step()) return std::nullopt;
    return readGame(query);
}

std::int64_t PostgresTransaction::insertGame(const Game& game) {
    PgStatement insert(
        connection_,
        concat({"INSERT INTO games (", kGameFieldList,
                ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, "
                "$17, $18, $19, $20, $21, $22, $23, $24, $25) RETURNING id"}));
    bindGameFields(insert, game);
    insert.step();
    return insert.readInt();
}

void PostgresTransaction::updateGame(const Game& game) {
    PgStatement update(
        connection_,
        "UPDATE games SET p1uid = $1, p1username = $2, p1fbid = $3, p1name = $4, p1firstname = $5, "
        "p1icon = $6, p1lives = $7, p1_stage_seen = $8, p2uid = $9, p2username = $10, "
        "p2username_key = $11, p2fbid = $12, p2name = $13, p2firstname = $14, p2icon = $15, "
        "p2lives = $16, p2_stage_seen = $17, game_stage = $18, current_max_beats = $19, "
        "beats_data = $20, last_turn_by_id = $21, winner_id = $22, claimed_prize = $23, "
        "random_game = $24, last_submitter_name = $25 WHERE id = $26");
    bindGameFields(update, game);
    update.bindInt(game.id);
    update.run();
}

std::vector<Game> PostgresTransaction::gamesOfPlayer(std::int64_t uid) {
    // What a call decides from a player's whole list (a resent search finding the game it was
    // handed) must not race a second call for the same player on another process.
    lockName("player " + std::to_string(uid));
    PgStatement query(connection_, concat({"SELECT ", kGameColumns,
                                           " FROM games WHERE p1uid = $1 OR p2uid = $1 ORDER BY id"}));
    query.bindInt(uid);
    std::vector<Game> games;
    while (query.step()) games.push_back(readGame(query));
    return games;
}

void PostgresTransaction::attachPendingGames(std::int64_t uid, std::string_view fbid,
                                             std::string_view username) {
    if (!fbid.empty()) {
        PgStatement update(connection_,
                           "UPDATE games SET p2uid = $1 WHERE p2uid = 0 AND NOT random_game AND p2fbid = $2");
        update.bindInt(uid).bindText(fbid).run();
    }
    if (!username.empty()) {
        PgStatement update(
            connection_,
            "UPDATE games SET p2uid = $1 WHERE p2uid = 0 AND NOT random_game AND p2username_key = $2");
        update.bindInt(uid).bindText(caseKey(username)).run();
    }
}

bool PostgresTransaction::hasPendingGames(std::string_view fbid, std::string_view username) {
    // The same conditions as attachPendingGames; empty texts match nothing.
    PgStatement query(connection_,
                      "SELECT 1 FROM games WHERE p2uid = 0 AND NOT random_game AND "
                      "((p2fbid = $1 AND $1 <> '') OR (p2username_key = $2 AND $2 <> '')) LIMIT 1");
    query.bindText(fbid).bindText(caseKey(username));
    return query.step();
}

void PostgresTransaction::enqueueOpenGame(std::int64_t gameId, std::int64_t creatorUid) {
    PgStatement insert(connection_, "INSERT INTO open_random_games (game_id, creator_uid) VALUES ($1, $2)");
    insert.bindInt(gameId).bindInt(creatorUid).run();
}

std::optional<std::int64_t> PostgresTransaction::oldestOpenGameNotBy(std::int64_t uid) {
    // A game another searcher is taking right now is skipped, not waited for: concurrent searches
    // on any number of processes each get a different game.
    PgStatement query(
        connection_,
        "SELECT game_id FROM open_random_games WHERE creator_uid <> $1 ORDER BY game_id LIMIT 1 "
        "FOR UPDATE SKIP LOCKED");
    query.bindInt(uid);
    if (!query.step()) return std::nullopt;
    return query.readInt();
}

bool PostgresTransaction::isOpenGame(std::int64_t gameId) {
    PgStatement query(connection_, "SELECT 1 FROM open_random_games WHERE game_id = $1");
    query.bindInt(gameId);
    return query.step();
}

std::int64_t PostgresTransaction::openGameCount() {
    PgStatement query(connection_, "SELECT count(*) FROM open_random_games");
    query.step();
    return query.readInt();
}

bool PostgresTransaction::removeOpenGame(std::int64_t gameId) {
    PgStatement remove(connection_, "DELETE FROM open_random_games WHERE game_id = $1");
    return remove.bindInt(gameId).run() > 0;
}

void PostgresTransaction::insertSession(std::string_view tokenHash, std::int64_t uid, std::int64_t usedAt) {
    PgStatement insert(connection_, "INSERT INTO sessions (token_hash, uid, used_at) VALUES ($1, $2, $3)");
    insert.bindText(tokenHash).bindInt(uid).bindInt(usedAt).run();
}

std::optional<StoredSession> PostgresTransaction::storedSession(std::string_view tokenHash) {
    PgStatement query(connection_, "SELECT uid, used_at FROM sessions WHERE token_hash = $1");
    query.bindText(tokenHash);
    if (!query.step()) return std::nullopt;
    StoredSession session;
    session.uid = query.readInt();
    session.usedAt = query.readInt();
    return session;
}

void PostgresTransaction::touchSession(std::string_view tokenHash, std::int64_t usedAt) {
    PgStatement update(connection_, "UPDATE sessions SET used_at = $1 WHERE token_hash = $2");
    update.bindInt(usedAt).bindText(tokenHash).run();
}

void PostgresTransaction::deleteSession(std::string_view tokenHash) {
    PgStatement remove(connection_, "DELETE FROM sessions WHERE token_hash = $1");
    remove.bindText(tokenHash).run();
}

std::optional<std::string> PostgresTransaction::storedReply(std::string_view requestKey) {
    // A retry reaching another process while the first attempt is still running waits for it here,
    // then finds its reply instead of applying the call a second time.
    lockName(concat({"request ", requestKey}));
    PgStatement query(connection_, "SELECT reply FROM request_replies WHERE request_key = $1");
    query.bindText(requestKey);
    if (!query.step()) return std::nullopt;
    return query.readBlob();
}

void PostgresTransaction::storeReply(std::string_view requestKey, std::string_view reply) {
    // The database's clock, so every process ages replies alike; kept as long as on SQLite.
    PgStatement insert(connection_,
                       "INSERT INTO request_replies (request_key, reply, stored_at) "
                       "VALUES ($1, $2, EXTRACT(EPOCH FROM now())::BIGINT)");
    insert.bindText(requestKey).bindBlob(reply).run();
    PgStatement prune(
        connection_,
        "DELETE FROM request_replies WHERE stored_at < EXTRACT(EPOCH FROM now())::BIGINT - 86400");
    prune.run();
}

}  // namespace veltrino::server
