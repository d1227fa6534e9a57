/*
 * Drives the server the way a device does: creates accounts or signs them in, builds arguments for
 * gateway calls and picks games out of checkIn replies. Both sign-in methods give a new Player its
 * own client, make the call through it and copy the account's identity from the reply. The free
 * functions hold no state and work only on the values passed in.
 */
#include "tests/support/live/LiveService.h"

#include <stdexcept>

#include "protocol/amf/Reading.h"

namespace veltrino::server::testing {

using amf::Value;

Player LiveService::signUp(const std::string& username) {
    Player player{client(), 0, username, ""};
    const Value reply =
        player.result("createUserAccount", {username, username + "@example.com", "pw-" + username});
    // A missing or unreadable id becomes 0, which the next check rejects together with a client
    // that holds no session.
    player.uid = amf::readId(reply[0]).value_or(0);
    if (player.uid <= 0 || !player.client->session) throw std::runtime_error(username + " was not signed up");
    return player;
}

Player LiveService::facebookSignIn(const std::string& fbid, const std::string& name) {
    Player player{client(), 0, "", fbid};
    player.client->facebookToken = graph_.tokenFor(fbid);
    // The fifth argument is the name up to its first space: "Ann Lee" gives "Ann", and a name
    // without a space is passed whole.
    const Value reply =
        player.result("createOrUpdateUserAccount",
                      {"", "", fbid, name, name.substr(0, name.find(' ')), "http://graph/" + fbid});
    player.uid = amf::readId(reply[0]).value_or(0);
    player.username = reply[1].isString() ? reply[1].asString() : "";
    if (player.uid <= 0) throw std::runtime_error("Facebook sign-in of " + fbid + " failed");
    return player;
}

Value beatsOf(int count, double startMillis) {
    amf::Array beats;
    // Each beat takes two slots of 700 ms, even ones pauses and odd ones beats. With count 2 the
    // starts are 0, 700, 1400 and 2100 ms after startMillis.
    for (int i = 0; i < 2 * count; ++i) {
        const double start = startMillis + i * 700.0;
        if (i % 2 == 0) {
            beats.dense.push_back(Value(amf::Object{{"type", "pause"},
                                                    {"beat", 0},
                                                    {"startDate", Value::date(start)},
                                                    {"stopDate", Value::date(start + 250)},
                                                    {"duration", 250.0}}));
            continue;
        }
        beats.dense.push_back(Value(amf::Object{
            {"type", "beat"},
            {"beat", 1 + i / 2 % 16},
            {"startDate", Value::date(start)},
            {"soundName", "8Bit"},
            {"glowStyle", "normal"},
            {"stopDate", Value::date(start + 312.5)},
            {"duration", 312.5},
        }));
    }
    return Value(std::move(beats));
}

std::vector<Value> newGameArguments(const Player& creator, const std::string& p2username,
                                    const std::string& p2fbid, const Value& beats) {
    // The call takes its arguments by position, so the empty strings must stay to keep later
    // values in their places.
    return {creator.uid,
            creator.username,
            creator.fbid,
            "",
            "",
            "",
            3,
            0,
            p2username,
            p2fbid,
            "",
            "",
            "",
            3,
            1,
            1,
            beats,
            false};
}

Value gameIn(const Value& checkInReply, std::int64_t gameId) {
    const Value& games = checkInReply[0];
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (amf::readId(games[i]["id"]) == gameId) return games[i];
    }
    return {};
}

std::int64_t newestGameWith(const Value& checkInReply, std::int64_t opponentUid) {
    const Value& games = checkInReply[0];
    std::int64_t newest = 0;
    for (std::size_t i = 0; i < games.size(); ++i) {
        // The opponent may hold either seat, so both ids are compared; the largest matching game
        // id counts as the newest.
        const bool with =
            amf::readId(games[i]["p1uid"]) == opponentUid || amf::readId(games[i]["p2uid"]) == opponentUid;
        if (with) newest = std::max(newest, amf::readId(games[i]["id"]).value_or(0));
    }
    return newest;
}

}  // namespace veltrino::server::testing
