/*
 * Turns stored games and accounts into the AMF objects used in replies. The field names of a game
 * record are shared texts made on first use, since one check-in can return many games; the account
 * objects use plain names. Values that may be unset go through two helpers that write null for
 * them.
 */
#include "server/service/Records.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace veltrino::server {

namespace {

// Lets a string literal be a template argument, so each field name gets its own instance of named.
template <std::size_t N>
struct Literal {
    // N counts the closing zero: "id" gives N = 3. Copying it too lets the string_view below find
    // the end of the name.
    constexpr Literal(const char (&text)[N]) { std::copy_n(text, N, chars); }  // NOLINT: implicit on purpose
    char chars[N]{};
};

// A field name made once and shared by every record, instead of allocated for each of them.
template <Literal name>
const amf::SharedText& named() {
    // Initialised once per name, even when several worker threads ask for it first at the same
    // moment.
    static const amf::SharedText text = amf::shareText(std::string_view(name.chars));
    return text;
}

// Null keeps an unset number distinct from a stored 0.
amf::Value optionalInteger(const std::optional<std::int64_t>& value) {
    if (value) return amf::Value(*value);
    return amf::Value(nullptr);
}

amf::Value optionalText(const std::optional<std::string>& value) {
    if (value) return amf::Value(*value);
    return amf::Value(nullptr);
}

}  // namespace

// Takes the game by value so that the stored beats can be moved into the record. They are already
// encoded and go in as they are, without being decoded.
amf::Value gameRecord(Game game) {
    return amf::Object{
        {named<"id">(), game.id},
        {named<"p1uid">(), game.p1.uid},
        {named<"p2uid">(), game.p2.uid},
        {named<"p1username">(), game.p1.username},
        {named<"p2username">(), game.p2.username},
        {named<"p1fbid">(), game.p1.fbid},
        {named<"p2fbid">(), game.p2.fbid},
        {named<"p1name">(), game.p1.name},
        {named<"p2name">(), game.p2.name},
        {named<"p1firstname">(), game.p1.firstname},
        {named<"p2firstname">(), game.p2.firstname},
        {named<"p1icon">(), game.p1.icon},
        {named<"p2icon">(), game.p2.icon},
        {named<"p1lives">(), game.p1.lives},
        {named<"p2lives">(), game.p2.lives},
        {named<"gameStage">(), game.gameStage},
        {named<"currentMaxBeats">(), game.currentMaxBeats},
        {named<"beatsData">(), amf::Value::encoded(std::move(game.beatsData))},
        {named<"lastTurnById">(), game.lastTurnById},
        {named<"winnerId">(), optionalInteger(game.winnerId)},
        {named<"claimedPrize">(), game.claimedPrize},
        {named<"p1GameStageAdvanceSeen">(), game.p1.stageAdvanceSeen},
        {named<"p2GameStageAdvanceSeen">(), game.p2.stageAdvanceSeen},
    };
}

amf::Value accountRow(const Account& account) {
    return amf::Object{
        {"uid", account.uid},
        {"username", account.username},
        {"fbid", account.fbid},
        {"name", account.name},
        {"firstname", account.firstname},
        {"icon", account.icon},
        {"currentFreeCoins", optionalInteger(account.currentFreeCoins)},
        {"coinRegenStartDate", optionalText(account.coinRegenStartDate)},
    };
}

// The same identity fields as accountRow, without the coin state.
amf::Value userRecord(const Account& account) {
    return amf::Object{
        {"uid", account.uid},   {"username", account.username},   {"fbid", account.fbid},
        {"name", account.name}, {"firstname", account.firstname}, {"icon", account.icon},
    };
}

}  // namespace veltrino::server
