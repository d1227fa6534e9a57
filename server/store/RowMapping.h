/*
 * Pairs each column list with the function that reads or binds it, position being the only link
 * between the two. A query selects one of the lists, and the matching reader then takes the values
 * one by one from the current row; the binders fill placeholders the same way. No column name is
 * checked at run time, so a new field has to enter the list, the reader, the binder and the table
 * at the same place. The lowercased key columns are only written: each bind derives them afresh
 * from the text, and no reader returns them.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "server/store/Account.h"
#include "server/store/Game.h"
#include "server/store/IdListText.h"
#include "server/store/TextKey.h"
#include "server/store/WalletEntry.h"

// How accounts and games map onto table rows, for any statement type that binds and reads left to
// right (bindInt, bindText, ... and readInt, readText, ...), so every database lays out a row alike.
namespace veltrino::server::rows {

// Leaves out username_key and email_key, so it has 13 columns while bindAccountFields binds 14
// values: 12 without uid, plus the two keys. The list therefore cannot serve as the column list of
// an INSERT filled by that function.
inline constexpr std::string_view kAccountColumns =
    "uid, username, email, password_hash, fbid, name, firstname, icon, android_push_ids, ios_push_ids, "
    "current_free_coins, coin_regen_start_date, saw_coin_special";

// Needs a row selected with exactly kAccountColumns. Each read moves the row on by one column, so
// the statements must keep this order; swapping two text reads would still compile and quietly
// exchange the fields.
template <class Row>
Account readAccount(Row& row) {
    Account account;
    account.uid = row.readInt();
    account.username = row.readText();
    account.email = row.readText();
    account.passwordHash = row.readText();
    account.fbid = row.readText();
    account.name = row.readText();
    account.firstname = row.readText();
    account.icon = row.readText();
    // A damaged id list throws StoreError here, so the account is not returned at all rather than
    // returned without its push ids.
    account.androidPushIds = idListFromText(row.readText());
    account.iosPushIds = idListFromText(row.readText());
    // NULL stays apart from 0: no coins reported yet is not the same as having none left.
    account.currentFreeCoins = row.readOptionalInt();
    account.coinRegenStartDate = row.readOptionalText();
    account.sawCoinSpecial = row.readBool();
    return account;
}

// Binds every column after uid, in the order of kAccountColumns, with the derived key columns:
// username, username_key, email, email_key, password_hash, fbid, ... saw_coin_special.
template <class Statement>
void bindAccountFields(Statement& statement, const Account& account) {
    // An empty username or email is stored twice over: as empty text in its own NOT NULL column
    // and as NULL in the key column, where UNIQUE lets NULL repeat. fbid has no separate key, so
    // it becomes NULL itself and reads back as empty text.
    statement.bindText(account.username)
        .bindTextOrNull(caseKey(account.username))
        .bindText(account.email)
        .bindTextOrNull(caseKey(account.email))
        .bindText(account.passwordHash)
        .bindTextOrNull(account.fbid)
        .bindText(account.name)
        .bindText(account.firstname)
        .bindText(account.icon)
        .bindText(idListToText(account.androidPushIds))
        .bindText(idListToText(account.iosPushIds))
        .bindOptionalInt(account.currentFreeCoins)
        .bindOptionalText(account.coinRegenStartDate)
        .bindBool(account.sawCoinSpecial);
}

// One id, eight columns for each player and eight for the game make 25. Both player blocks must
// list their columns alike, because readPlayer reads either one.
inline constexpr std::string_view kGameColumns =
    "id, p1uid, p1username, p1fbid, p1name, p1firstname, p1icon, p1lives, p1_stage_seen, "
    "p2uid, p2username, p2fbid, p2name, p2firstname, p2icon, p2lives, p2_stage_seen, "
    "game_stage, current_max_beats, beats_data, last_turn_by_id, winner_id, claimed_prize, random_game, "
    "last_submitter_name";

// The columns bindGameFields fills, in its order.
inline constexpr std::string_view kGameFieldList =
    "p1uid, p1username, p1fbid, p1name, p1firstname, p1icon, p1lives, p1_stage_seen, "
    "p2uid, p2username, p2username_key, p2fbid, p2name, p2firstname, p2icon, p2lives, p2_stage_seen, "
    "game_stage, current_max_beats, beats_data, last_turn_by_id, winner_id, claimed_prize, random_game, "
    "last_submitter_name";

// Takes the next eight columns, wherever the row stands, and leaves it at the column after them.
template <class Row>
void readPlayer(Row& row, GamePlayer& player) {
    player.uid = row.readInt();
    player.username = row.readText();
    player.fbid = row.readText();
    player.name = row.readText();
    player.firstname = row.readText();
    player.icon = row.readText();
    player.lives = row.readInt();
    player.stageAdvanceSeen = row.readInt();
}

template <class Row>
Game readGame(Row& row) {
    Game game;
    game.id = row.readInt();
    readPlayer(row, game.p1);
    readPlayer(row, game.p2);
    game.gameStage = row.readInt();
    game.currentMaxBeats = row.readInt();
    // Read as a blob because the sequence is AMF3 bytes, not text.
    game.beatsData = row.readBlob();
    game.lastTurnById = row.readInt();
    game.winnerId = row.readOptionalInt();
    game.claimedPrize = row.readBool();
    game.randomGame = row.readBool();
    game.lastSubmitterName = row.readText();
    return game;
}

// Only player 2 has a key column in the games table. With the key, p2fbid is the 12th value of
// kGameFieldList (eight for player 1, then uid, username and key); a wrong flag would shift every
// later value by one.
template <class Statement>
void bindPlayer(Statement& statement, const GamePlayer& player, bool withUsernameKey) {
    statement.bindInt(player.uid).bindText(player.username);
    if (withUsernameKey) statement.bindTextOrNull(caseKey(player.username));
    // Unlike in accounts, an empty fbid stays empty text here, since the games columns are NOT
    // NULL and not unique.
    statement.bindText(player.fbid)
        .bindText(player.name)
        .bindText(player.firstname)
        .bindText(player.icon)
        .bindInt(player.lives)
        .bindInt(player.stageAdvanceSeen);
}

// Binds every column of kGameFieldList, in its order.
template <class Statement>
void bindGameFields(Statement& statement, const Game& game) {
    bindPlayer(statement, game.p1, false);
    bindPlayer(statement, game.p2, true);
    statement.bindInt(game.gameStage)
        .bindInt(game.currentMaxBeats)
        .bindBlob(game.beatsData)
        .bindInt(game.lastTurnById)
        .bindOptionalInt(game.winnerId)
        .bindBool(game.claimedPrize)
        .bindBool(game.randomGame)
        .bindText(game.lastSubmitterName);
}

inline constexpr std::string_view kWalletColumns = "uid, change, balance_after, idempotency_key, reason";
// The consumed column is not selected, so a SandboxPurchase read from this list does not tell
// whether it was used up.
inline constexpr std::string_view kPurchaseColumns = "purchase_token, uid, product_id, receipt, signature";

// Expects kWalletColumns; the idempotency_key column lands in the field called key.
template <class Row>
WalletEntry readWalletEntry(Row& row) {
    WalletEntry entry;
    entry.uid = row.readInt();
    entry.change = row.readInt();
    entry.balanceAfter = row.readInt();
    entry.key = row.readText();
    entry.reason = row.readText();
    return entry;
}

template <class Row>
SandboxPurchase readSandboxPurchase(Row& row) {
    SandboxPurchase purchase;
    purchase.purchaseToken = row.readText();
    purchase.uid = row.readInt();
    purchase.productId = row.readText();
    purchase.receipt = row.readText();
    purchase.signature = row.readText();
    return purchase;
}

// Adds nothing between the parts, so spaces and commas must be in them: "SELECT " followed by
// kWalletColumns needs that trailing space. The result owns its text and does not depend on the
// parts afterwards.
inline std::string concat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (auto part : parts) text += part;
    return text;
}

}  // namespace veltrino::server::rows
