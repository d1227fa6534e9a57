/*
 * Gives service tests a running GameService and short ways to drive it. The helpers that play a
 * user's part go through call, which sends each reply through the AMF3 codec, so tests look at
 * decoded values and not at the service's own objects. Only snapshot reads the store directly. The
 * database path, the fake identities and the recorded pushes live on across reopen, while the
 * store and the service are replaced.
 */
#include "service_fixture.h"

#include <stdexcept>

#include "protocol/amf/Codec.h"

namespace veltrino::server::testing {

ServiceTest::ServiceTest() { reopen(); }

void ServiceTest::reopen(ServiceSettings settings) {
    // The service was built on *store, so it goes first, and the old store is closed before the
    // same path is opened again. Stored data survives; whatever the service held in memory does
    // not.
    service.reset();
    store.reset();
    store = std::make_unique<SqliteStore>(db.path());
    service = std::make_unique<GameService>(*store, identity, push, settings);
}

CallResult ServiceTest::call(std::optional<std::int64_t> session, std::string_view method,
                             const std::vector<amf::Value>& args, std::string facebookToken) {
    CallResult result =
        service->call(CallContext{session, std::move(facebookToken), "192.0.2.1"}, method, args);
    // As the client reads it: stored values the reply carries as bytes are values again.
    auto read = amf::decodeAmf3(amf::encodeAmf3(result.body));
    // Without a decoded value there is nothing to hand back, so this throws and ends the test
    // instead of recording an expectation.
    if (!read) throw std::logic_error("the reply does not decode: " + read.error().message());
    result.body = std::move(read).value();
    return result;
}

std::int64_t ServiceTest::signUp(const std::string& username) {
    const auto result =
        call(std::nullopt, "createUserAccount", {username, username + "@example.org", "secret"});
    EXPECT_TRUE(result.issueSessionFor);
    return result.body[0].asInteger();
}

std::int64_t ServiceTest::facebookSignIn(const std::string& fbid, const std::string& tryUsername) {
    // The token has to be known to the fake before the call presents it: fbid "77" signs in with
    // "token-77". A repeated fbid gives the same token again.
    identity.addToken("token-" + fbid, fbid);
    const auto result = call(
        std::nullopt, "createOrUpdateUserAccount",
        {"", tryUsername, fbid, "Name " + fbid, "First", "https://graph.example/" + fbid}, "token-" + fbid);
    return result.body[0].asInteger();
}

// Holds count + 1 elements, as the pause comes first. Beats start one second apart, and their
// numbers run from 1 to 16 and wrap: i = 1 gives 2, i = 15 gives 16, i = 16 gives 1.
amf::Value ServiceTest::beats(int count) {
    amf::Array sequence;
    const double start = 1394000000000.0;
    sequence.dense.push_back(amf::Object{{"type", "pause"},
                                         {"beat", 0},
                                         {"startDate", amf::Value::date(start)},
                                         {"stopDate", amf::Value::date(start + 250)},
                                         {"duration", 250.0}});
    for (int i = 1; i <= count; ++i) {
        sequence.dense.push_back(amf::Object{{"type", "beat"},
                                             {"beat", i % 16 + 1},
                                             {"startDate", amf::Value::date(start + 1000.0 * i)},
                                             {"soundName", "8Bit"},
                                             {"glowStyle", "normal"},
                                             {"stopDate", amf::Value::date(start + 1000.0 * i + 437)},
                                             {"duration", 437.5}});
    }
    return sequence;
}

amf::Value ServiceTest::checkInGames(std::int64_t uid) {
    lastCheckIn = call(uid, "checkIn", {uid, ""}).body;
    return lastCheckIn[0];
}

// The result refers into lastCheckIn, so the next check-in through either helper replaces it. Copy
// what must outlast that.
const amf::Value& ServiceTest::onlyGame(std::int64_t uid) {
    lastCheckIn = call(uid, "checkIn", {uid}).body;
    EXPECT_EQ(lastCheckIn[0].size(), 1U);
    return lastCheckIn[0][0];
}

std::int64_t ServiceTest::createGameByUsername(std::int64_t p1, const std::string& p2username,
                                               bool development) {
    const auto result = call(p1, development ? "createNewGameDevelopment" : "createNewGame2",
                             {p1, "", "", "Player One", "One", "", 3, 0, p2username, "", "", "", "", 3, 1, 1,
                              beats(1), development});
    return result.body[0].asInteger();
}

// The beat count sent leaves out the leading pause: beats(4) has five elements and is sent as 4.
// The sequence therefore needs at least its pause.
std::vector<amf::Value> ServiceTest::turnArgs(std::int64_t gameId, std::int64_t submitter,
                                              std::int64_t opponent, const amf::Value& sequence,
                                              std::int64_t p1Seen, std::int64_t p2Seen) {
    return {gameId,   submitter, "Submitter", opponent,
            3,        2,         1,           static_cast<std::int64_t>(sequence.size() - 1),
            sequence, p1Seen,    p2Seen,      false};
}

// Reads everything in one transaction. Only uids 1 to 50 and game ids 1 to 200 are looked at, so a
// test comparing snapshots must stay within them. open gets one entry per game found, which keeps
// its indexes in step with games.
StoreSnapshot ServiceTest::snapshot() {
    StoreSnapshot shot;
    store->transact([&](StoreTransaction& tx) {
        for (std::int64_t uid = 1; uid <= 50; ++uid) {
            if (auto account = tx.accountByUid(uid)) shot.accounts.push_back(*account);
        }
        for (std::int64_t id = 1; id <= 200; ++id) {
            if (auto game = tx.gameById(id)) {
                shot.games.push_back(*game);
                shot.open.push_back(tx.isOpenGame(id));
            }
        }
    });
    return shot;
}

}  // namespace veltrino::server::testing
