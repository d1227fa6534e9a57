#include "server/service/Records.h"

namespace veltrino::server {

namespace {

amf::Value optionalInteger(const std::optional<std::int64_t>& value) {
    if (value) return amf::Value(*value);
    return amf::Value(nullptr);
}

amf::Value optionalText(const std::optional<std::string>& value) {
    if (value) return amf::Value(*value);
    return amf::Value(nullptr);
}

}  // namespace

amf::Value gameRecord(Game game) {
    return amf::Object{
        {"id", game.id},
        {"p1uid", game.p1.uid},
        {"p2uid", game.p2.uid},
        {"p1username", game.p1.username},
        {"p2username", game.p2.username},
        {"p1fbid", game.p1.fbid},
        {"p2fbid", game.p2.fbid},
        {"p1name", game.p1.name},
        {"p2name", game.p2.name},
        {"p1firstname", game.p1.firstname},
        {"p2firstname", game.p2.firstname},
        {"p1icon", game.p1.icon},
        {"p2icon", game.p2.icon},
        {"p1lives", game.p1.lives},
        {"p2lives", game.p2.lives},
        {"gameStage", game.gameStage},
        {"currentMaxBeats", game.currentMaxBeats},
        {"beatsData", amf::Value::encoded(std::move(game.beatsData))},
        {"lastTurnById", game.lastTurnById},
        {"winnerId", optionalInteger(game.winnerId)},
        {"claimedPrize", game.claimedPrize},
        {"p1GameStageAdvanceSeen", game.p1.stageAdvanceSeen},
        {"p2GameStageAdvanceSeen", game.p2.stageAdvanceSeen},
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

amf::Value userRecord(const Account& account) {
    return amf::Object{
        {"uid", account.uid},   {"username", account.username},   {"fbid", account.fbid},
        {"name", account.name}, {"firstname", account.firstname}, {"icon", account.icon},
    };
}

}  // namespace veltrino::server
