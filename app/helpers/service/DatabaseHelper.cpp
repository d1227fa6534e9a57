/*
 * Packs the arguments of each game service operation into a positional list and sends it by method
 * name over one channel. The values travel without names, so their order and number are the
 * contract with the service, and reordering a list breaks the call without a compile error.
 * Operations pass through send, the ones that notify an opponent first through sendNotifying,
 * which picks the method variant. Calls that sign in, create an account or log out also read the
 * device's push ids from the profile store. Replies go to the caller's callback and faults to
 * badRes.
 */
#include "app/helpers/service/DatabaseHelper.h"

#include <utility>

#include "app/helpers/service/ServiceRecords.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "engine/core/Trace.h"

namespace veltrino::app {
namespace {

// Keeps an absent text apart from an empty one: the first goes out as null, the second as a text
// of length zero.
amf::Value text(const OptionalText& value) { return value ? amf::Value(*value) : amf::Value(nullptr); }

// A stored list of push ids, as the wire list of texts.
amf::Value pushList(const ProfileValue& stored) {
    // Entries that are not texts are skipped, and a stored value that is not an array gives an
    // empty list, so the argument still takes up its position.
    std::vector<amf::Value> ids;
    if (const auto* list = stored.as<ProfileValue::Array>()) {
        for (const ProfileValue& id : *list) {
            if (const auto* s = id.as<std::string>()) ids.emplace_back(*s);
        }
    }
    return amf::Value(amf::Array(std::move(ids)));
}

}  // namespace

DatabaseHelper::DatabaseHelper(GameServiceLink link) : channel_(std::move(link)) {}

void DatabaseHelper::badRes(const std::string& description) {
    engine::trace("DatabaseHelper badRes: " + description);
}

void DatabaseHelper::send(std::string_view method, std::vector<amf::Value> arguments, Callback callback) {
    // A fault goes to badRes alone, so a caller waiting for its callback gets no word of it and
    // needs its own time-out.
    channel_.call(method, std::move(arguments), std::move(callback), &DatabaseHelper::badRes);
}

void DatabaseHelper::sendNotifying(std::string_view baseMethod, std::vector<amf::Value> arguments,
                                   Callback callback) {
    const bool development = channel_.link().developmentMode;
    // The flag travels twice, as the last argument and in the name: "updateGame" becomes
    // "updateGameDevelopment" with true, or "updateGame2" with false.
    arguments.emplace_back(development);
    send(std::string(baseMethod) + (development ? "Development" : "2"), std::move(arguments),
         std::move(callback));
}

void DatabaseHelper::appendPushLists(std::vector<amf::Value>& arguments) const {
    const ProfileStore& store = channel_.link().store;
    // Must come after the call's own arguments, since the lists are trailing ones. If both keys
    // are set the Android list wins and the iOS one is not sent; if neither is, nothing is
    // appended.
    if (store.isSet(profile_keys::androidPushNotifyIds)) {
        arguments.push_back(pushList(store.get(profile_keys::androidPushNotifyIds)));
    } else if (store.isSet(profile_keys::iOSPushNotifyIds)) {
        // Null holds the Android position so that the iOS list lands in the next one: a login has
        // three arguments with Android ids and four with iOS ids.
        arguments.emplace_back(nullptr);
        arguments.push_back(pushList(store.get(profile_keys::iOSPushNotifyIds)));
    }
}

void DatabaseHelper::checkIn(Callback callback, std::int64_t uid, const std::string& fbid) {
    // While the flag is set the request is dropped along with its callback. A fault does not reach
    // the callback that would clear the flag, so it then stays set on this instance.
    if (!dbCallInProgress) send("checkIn", {uid, fbid}, std::move(callback));
    dbCallInProgress = true;
}

void DatabaseHelper::createOrUpdateUserAccount(Callback callback, const OptionalText& email,
                                               const OptionalText& username, const OptionalText& fbid,
                                               const OptionalText& name, const OptionalText& firstname,
                                               const OptionalText& icon) {
    // Email comes before username here, while createUserAccount sends username first; both are
    // optional texts, so a swap would compile.
    std::vector<amf::Value> arguments{text(email), text(username),  text(fbid),
                                      text(name),  text(firstname), text(icon)};
    appendPushLists(arguments);
    send("createOrUpdateUserAccount", std::move(arguments), std::move(callback));
}

void DatabaseHelper::createUserAccount(Callback callback, const OptionalText& username,
                                       const OptionalText& email, const OptionalText& pass) {
    std::vector<amf::Value> arguments{text(username), text(email), text(pass)};
    appendPushLists(arguments);
    send("createUserAccount", std::move(arguments), std::move(callback));
}

void DatabaseHelper::loginWithEmailFunction(Callback callback, const OptionalText& email,
                                            const OptionalText& pass) {
    std::vector<amf::Value> arguments{text(email), text(pass)};
    appendPushLists(arguments);
    send("loginWithEmailFunction", std::move(arguments), std::move(callback));
}

void DatabaseHelper::updateUsername(Callback callback, std::int64_t uid, const OptionalText& username) {
    send("updateUsername", {uid, text(username)}, std::move(callback));
}

void DatabaseHelper::updateFacebookInfo(Callback callback, std::int64_t uid, const OptionalText& fbid,
                                        const OptionalText& name, const OptionalText& firstname,
                                        const OptionalText& icon) {
    send("updateFacebookInfo", {uid, text(fbid), text(name), text(firstname), text(icon)},
         std::move(callback));
}

void DatabaseHelper::getUserInfoByUsername(Callback callback, const OptionalText& username) {
    send("getUserInfoByUsername", {text(username)}, std::move(callback));
}

void DatabaseHelper::logOut(Callback callback) {
    // No uid is sent: the push lists are the sole arguments, and the list is empty when the device
    // has stored no ids.
    std::vector<amf::Value> arguments;
    appendPushLists(arguments);
    send("logOut", std::move(arguments), std::move(callback));
}

void DatabaseHelper::checkSawCoinSpecial(Callback callback, std::int64_t uid) {
    send("checkSawCoinSpecial", {uid}, std::move(callback));
}

void DatabaseHelper::submitCoinRegenStartDate(Callback callback, std::int64_t uid, const OptionalText& time,
                                              std::int64_t currentFreeCoins) {
    // The time goes out exactly as the caller formatted it, or as null when absent.
    send("submitCoinRegenStartDate", {uid, text(time), currentFreeCoins}, std::move(callback));
}

void DatabaseHelper::createNewGame(Callback callback, const NewGameArguments& g) {
    // Seven values for player 1, the same seven in the same order for player 2, then stage, beat
    // limit and beats: 17 in all, with the development flag added as the 18th.
    sendNotifying(
        "createNewGame",
        {g.p1uid, text(g.p1username), text(g.p1fbid), text(g.p1fbname), text(g.p1fbfirstname), text(g.p1icon),
         g.p1lives, g.p2uid, text(g.p2username), text(g.p2fbid), text(g.p2fbname), text(g.p2fbfirstname),
         text(g.p2icon), g.p2lives, g.gameStage, g.currentMaxBeats, service_records::beatsToAmf(g.beatsData)},
        std::move(callback));
}

void DatabaseHelper::updateGame(Callback callback, const TurnArguments& t) {
    // The players are named by role, submitter and opponent, but lives and seen stages by seat, p1
    // and p2, so the submitter's values are not necessarily the p1 ones. The flag follows these 11
    // values as the 12th.
    sendNotifying("updateGame",
                  {t.id, t.submitterUID, text(t.submitterName), t.opponentUID, t.p1lives, t.p2lives,
                   t.gameStage, t.currentMaxBeats, service_records::beatsToAmf(t.beatsData),
                   t.p1GameStageAdvanceSeen, t.p2GameStageAdvanceSeen},
                  std::move(callback));
}

void DatabaseHelper::gameOver(Callback callback, const GameOverArguments& r) {
    // The loser's name comes before both uids, and the winner's uid before the loser's; the two
    // uids share a type, so a swap would compile.
    sendNotifying("gameOver", {r.id, text(r.loserName), r.winnerUID, r.loserUID, r.p1lives, r.p2lives},
                  std::move(callback));
}

void DatabaseHelper::updateClaimedPrize(Callback callback, std::int64_t id) {
    send("updateClaimedPrize", {id}, std::move(callback));
}

void DatabaseHelper::checkOpenRandomGamesIfNoneCreate(Callback callback, std::int64_t id) {
    send("checkOpenRandomGamesIfNoneCreate", {id}, std::move(callback));
}

void DatabaseHelper::createNewOpenRandomGame(Callback callback, std::int64_t p1uid,
                                             const OptionalText& p1username, int gameStage,
                                             int currentMaxBeats, const BeatSequence& beatsData) {
    // Uses send, so the method name has no suffix and no development flag is added. Unlike
    // createNewGame it carries player 1 alone, and no lives.
    send("createNewOpenRandomGame",
         {p1uid, text(p1username), gameStage, currentMaxBeats, service_records::beatsToAmf(beatsData)},
         std::move(callback));
}

void DatabaseHelper::cancelRandomGame(Callback callback, std::int64_t gameId) {
    send("cancelRandomGame", {gameId}, std::move(callback));
}

}  // namespace veltrino::app
