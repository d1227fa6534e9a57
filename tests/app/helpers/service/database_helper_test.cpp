/*
 * Checks what DatabaseHelper puts on the wire and what it does with the answers, without a server.
 * FakeHttpClient keeps requests in `pending` until a test answers them by index; the tests decode
 * those packets, count callbacks, and read the profile store and trace lines. One rule shapes many
 * of them: a checkIn blocks later ones on the same helper until its callback clears
 * dbCallInProgress, so a test either clears the flag in the handler or makes a new helper.
 */
#include "app/helpers/service/DatabaseHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/helpers/service/SessionToken.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "engine/screens/Screen.h"
#include "protocol/amf/Remoting.h"
#include "protocol/gateway/WireNames.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace veltrino::app {
namespace {

using amf::Value;
using support::FakeHttpClient;

class DatabaseHelperTest : public ::testing::Test {
protected:
    GameServiceLink context(bool development = false) {
        // The Facebook token function is left out, so calls carry no Facebook header unless a test
        // sets one.
        return {http_, store_, "http://127.0.0.1:9/serverService/gateway.php/", development};
    }

    // Decodes request i and keeps the packet in packets_, because the returned reference points
    // into it and a local packet would be gone on return. Callers finish with one message before
    // asking for the next.
    const amf::Message& sentMessage(std::size_t i) {
        packets_.push_back(http_.requestPacket(i));
        return packets_.back().messages.at(0);
    }

    // The sequence has to be the number the helper gave the call in its response field: 1 for the
    // first call of each helper, whatever its index in `pending`.
    static amf::Packet resultFor(std::uint32_t sequence, Value body) {
        amf::Packet reply;
        reply.version = 0;
        reply.messages.push_back(amf::makeResult("/" + std::to_string(sequence), std::move(body)));
        return reply;
    }

    support::TempFolder folder_;
    ProfileStore store_{folder_.path()};
    FakeHttpClient http_;
    support::TraceCapture trace_;
    const std::vector<std::string>& traces_ = trace_.lines();
    std::vector<amf::Packet> packets_;
};

Value list(std::vector<Value> values) { return Value(amf::Array(std::move(values))); }

// Calls and expected entries are written in pairs, as the loop at the end matches them by
// position. A new call needs its entry in the same place.
TEST_F(DatabaseHelperTest, EveryOperationSendsItsMethodAndArgumentsInOrderWithWireTypes) {
    DatabaseHelper db(context());
    auto ignore = [](const Value&) {};
    const BeatSequence beats{{"pause", 0, DateTime{1000}, {}, {}, {}, DateTime{1250}, 250.0},
                             {"beat", 7, DateTime{1250}, "8Bit", "normal", {}, DateTime{1600}, 350.0}};

    struct Case {
        std::string method;
        std::vector<Value> arguments;
    };
    std::vector<Case> expected;

    // The missing password travels as null rather than being dropped, so the positions of the
    // arguments do not change.
    db.createUserAccount(ignore, "ann", "ann@example.org", std::nullopt);
    expected.push_back({"createUserAccount", {"ann", "ann@example.org", nullptr}});
    db.loginWithEmailFunction(ignore, "ann@example.org", "secret");
    expected.push_back({"loginWithEmailFunction", {"ann@example.org", "secret"}});
    db.createOrUpdateUserAccount(ignore, "e", "u", "fb1", "Ann Lee", "Ann", "http://graph/fb1/picture");
    expected.push_back(
        {"createOrUpdateUserAccount", {"e", "u", "fb1", "Ann Lee", "Ann", "http://graph/fb1/picture"}});
    db.updateUsername(ignore, 12, "newname");
    expected.push_back({"updateUsername", {12, "newname"}});
    db.updateFacebookInfo(ignore, 12, "fb1", "Ann Lee", std::nullopt, "icon");
    expected.push_back({"updateFacebookInfo", {12, "fb1", "Ann Lee", nullptr, "icon"}});
    db.getUserInfoByUsername(ignore, "bob");
    expected.push_back({"getUserInfoByUsername", {"bob"}});
    db.checkSawCoinSpecial(ignore, 12);
    expected.push_back({"checkSawCoinSpecial", {12}});
    db.submitCoinRegenStartDate(ignore, 12, "Wed Dec 23 09:31:32 GMT+0000 2026", 0);
    expected.push_back({"submitCoinRegenStartDate", {12, "Wed Dec 23 09:31:32 GMT+0000 2026", 0}});
    db.updateClaimedPrize(ignore, 5);
    expected.push_back({"updateClaimedPrize", {5}});
    db.checkOpenRandomGamesIfNoneCreate(ignore, 12);
    expected.push_back({"checkOpenRandomGamesIfNoneCreate", {12}});
    db.createNewOpenRandomGame(ignore, 12, "RandomOpponent12", 1, 1, beats);
    // Fields left empty in a beat are absent from its object, not sent as null: the pause has no
    // soundName or glowStyle key. Times go out as AMF dates and the duration as a number.
    expected.push_back({"createNewOpenRandomGame",
                        {12, "RandomOpponent12", 1, 1,
                         list({Value(amf::Object{{"type", "pause"},
                                                 {"beat", 0},
                                                 {"startDate", Value::date(1000)},
                                                 {"stopDate", Value::date(1250)},
                                                 {"duration", 250.0}}),
                               Value(amf::Object{{"type", "beat"},
                                                 {"beat", 7},
                                                 {"startDate", Value::date(1250)},
                                                 {"soundName", "8Bit"},
                                                 {"glowStyle", "normal"},
                                                 {"stopDate", Value::date(1600)},
                                                 {"duration", 350.0}})})}});
    db.cancelRandomGame(ignore, 5);
    expected.push_back({"cancelRandomGame", {5}});
    // This call, updateGame and gameOver go out under names ending in 2 and gain a last argument,
    // the development flag, here false. A missing value becomes null, an empty text stays empty,
    // and an empty beat sequence is still sent as a list.
    db.createNewGame(
        ignore,
        {12, "ann", "fb1", "Ann Lee", "Ann", "i1", 3, 0, "bob", std::nullopt, "", "", "", 3, 1, 1, {}});
    expected.push_back({"createNewGame2",
                        {12, "ann", "fb1", "Ann Lee", "Ann", "i1", 3, 0, "bob", nullptr, "", "", "", 3, 1, 1,
                         list({}), false}});
    db.updateGame(ignore, {5, 20, "Bob", 12, 3, 2, 2, 4, {}, 0, 2});
    expected.push_back({"updateGame2", {5, 20, "Bob", 12, 3, 2, 2, 4, list({}), 0, 2, false}});
    db.gameOver(ignore, {5, "Bob", 12, 20, 3, 0});
    expected.push_back({"gameOver2", {5, "Bob", 12, 20, 3, 0, false}});

    // Nothing has been answered yet and still each call is in the queue, so none of these
    // operations waits for the one before it.
    ASSERT_EQ(http_.pending.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].method);
        const amf::Message& message = sentMessage(i);
        EXPECT_EQ(message.target, "Veltrino." + expected[i].method);
        // The count starts at 1, so the request at index 0 carries "/1".
        EXPECT_EQ(message.response, "/" + std::to_string(i + 1)) << "responses count up per connection";
        EXPECT_EQ(message.argumentList(), expected[i].arguments);
        EXPECT_EQ(http_.pending[i].request.url, "http://127.0.0.1:9/serverService/gateway.php/");
    }
}

TEST_F(DatabaseHelperTest, DevelopmentFlagPicksTheDevelopmentVariantsAndTravelsLast) {
    DatabaseHelper db(context(true));
    auto ignore = [](const Value&) {};
    // Default arguments are enough, because only the method name and the last argument are
    // checked.
    db.createNewGame(ignore, {});
    db.updateGame(ignore, {});
    db.gameOver(ignore, {});
    const char* names[] = {"createNewGameDevelopment", "updateGameDevelopment", "gameOverDevelopment"};
    for (std::size_t i = 0; i < 3; ++i) {
        const amf::Message& message = sentMessage(i);
        EXPECT_EQ(message.target, std::string("Veltrino.") + names[i]);
        EXPECT_EQ(message.argumentList().back(), Value(true));
    }
}

TEST_F(DatabaseHelperTest, PushListsFollowTheStoredIds) {
    auto ignore = [](const Value&) {};
    const ProfileValue android = ProfileValue::Array{"a-reg"};
    const ProfileValue ios = ProfileValue::Array{"i-1", "i-2"};
    struct Case {
        const char* name;
        ProfileValue androidIds, iosIds;
        std::vector<Value> tail;  // what follows the last text
    };
    // The place in the argument list tells the two kinds apart: the Android list comes first, so
    // an iOS list alone needs a null before it. With both stored, the iOS ids are not sent at all.
    const Case cases[] = {
        {"both: Android wins", android, ios, {list({"a-reg"})}},
        {"only iOS: null then the iOS list", {}, ios, {nullptr, list({"i-1", "i-2"})}},
        {"none: nothing more", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is shared by the cases, so both keys are written each time; an empty value
        // replaces the ids of the case before.
        store_.set(profile_keys::androidPushNotifyIds, c.androidIds);
        store_.set(profile_keys::iOSPushNotifyIds, c.iosIds);
        // Emptied so that this case's three requests are at indexes 0 to 2 again.
        http_.pending.clear();
        DatabaseHelper db(context());
        db.createUserAccount(ignore, "u", "e", "p");
        db.loginWithEmailFunction(ignore, "e", "p");
        db.createOrUpdateUserAccount(ignore, "e", "u", "f", "n", "fn", "i");
        // How many text arguments come before the push lists in the three calls above. With only
        // iOS ids createUserAccount has 3 + 2 = 5 arguments; with none it has 3.
        const std::size_t textCounts[] = {3, 2, 6};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& args = sentMessage(i).argumentList();
            ASSERT_EQ(args.size(), textCounts[i] + c.tail.size());
            EXPECT_EQ(std::vector<Value>(args.begin() + static_cast<long>(textCounts[i]), args.end()),
                      c.tail);
        }
    }
}

TEST_F(DatabaseHelperTest, CheckInSendsOneCallUntilTheCallerClearsTheFlagAndAFaultLeavesItSet) {
    DatabaseHelper db(context());
    int replies = 0;
    // Plays the part of a screen: the helper does not clear the flag itself, so without this line
    // the second round would send nothing.
    auto handler = [&](const Value&) {
        db.dbCallInProgress = false;
        ++replies;
    };
    db.checkIn(handler, 12);
    // Dropped, not queued: the request that is out keeps its empty Facebook id, and "fb1" is sent
    // only when checkIn is called again later.
    db.checkIn(handler, 12, "fb1");
    ASSERT_EQ(http_.pending.size(), 1u) << "a second request while one is out sends nothing";
    EXPECT_TRUE(db.dbCallInProgress);
    EXPECT_EQ(sentMessage(0).argumentList(), (std::vector<Value>{12, ""}))
        << "no Facebook id sends the empty text";

    http_.answer(0, resultFor(1, list({list({}), list({}), 2, 2})));
    EXPECT_EQ(replies, 1);
    db.checkIn(handler, 12, "fb1");
    ASSERT_EQ(http_.pending.size(), 2u);
    EXPECT_EQ(sentMessage(1).argumentList(), (std::vector<Value>{12, "fb1"}));

    amf::Packet fault;
    // Addressed to "/2" because this is the second request the same helper has sent.
    fault.messages.push_back(amf::makeStatus("/2", amf::makeFault("Server.Error", "database down", "")));
    http_.answer(1, fault);
    EXPECT_EQ(replies, 1) << "a fault never reaches the callback";
    EXPECT_TRUE(db.dbCallInProgress);
    db.checkIn(handler, 12);
    EXPECT_EQ(http_.pending.size(), 2u) << "after a fault the instance stays silent until it is replaced";
    ASSERT_FALSE(traces_.empty());
    EXPECT_NE(traces_.back().find("database down"), std::string::npos);
}

TEST_F(DatabaseHelperTest, FaultsAndBrokenTransfersGoToBadResOnly) {
    DatabaseHelper db(context());
    int results = 0;
    // Three calls can be out at once here, since updateClaimedPrize is not held back by a call in
    // progress; each then fails in its own way.
    for (int i = 0; i < 3; ++i) db.updateClaimedPrize([&](const Value&) { ++results; }, 5);

    // The three failures are a transfer that never connected, a 200 whose body is not AMF, and a
    // 500 with no body. None may run the callback, and each must leave exactly one trace line.
    HttpResponse refused;
    refused.error = "Couldn't connect to server";
    http_.answerRaw(0, refused);
    HttpResponse garbage;
    garbage.status = 200;
    garbage.body = "<html>not amf</html>";
    http_.answerRaw(1, garbage);
    HttpResponse serverError;
    serverError.status = 500;
    http_.answerRaw(2, serverError);

    EXPECT_EQ(results, 0);
    ASSERT_EQ(traces_.size(), 3u);
    for (const std::string& line : traces_) EXPECT_EQ(line.rfind("DatabaseHelper badRes: ", 0), 0u) << line;
}

TEST_F(DatabaseHelperTest, SessionTokenFromAReplyIsStoredAndSentWithLaterCalls) {
    auto db = std::make_unique<DatabaseHelper>(context());
    std::optional<Value> reply;
    db->loginWithEmailFunction([&](const Value& v) { reply = v; }, "e", "p");
    // Nothing is stored yet, so the first request goes out without a session header.
    EXPECT_TRUE(http_.requestPacket(0).headers.empty());

    amf::Packet answer = resultFor(1, list({12, "ann"}));
    answer.headers.push_back({std::string(wire::kSessionHeader), false, "tok-123"});
    db.reset();  // a late reply for a dropped instance still runs its callback
    // The helper is already gone, so running the callback and storing the token must not depend on
    // the object that sent the request.
    http_.answer(0, answer);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, list({12, "ann"}));
    EXPECT_EQ(sessionToken(store_), "tok-123");

    // The token can reach this helper only through the profile store, which is all it shares with
    // the first one besides the transport.
    DatabaseHelper next(context());
    next.checkIn([](const Value&) {}, 12);
    const amf::Packet sent = http_.requestPacket(1);
    ASSERT_EQ(sent.headers.size(), 1u);
    EXPECT_EQ(sent.headers[0].name, wire::kSessionHeader);
    EXPECT_EQ(sent.headers[0].value, Value("tok-123"));
    EXPECT_EQ(sent.messages.at(0).response, "/1") << "a new instance is a new connection";
    // The token must not appear in the trace output.
    for (const std::string& line : traces_) EXPECT_EQ(line.find("tok-123"), std::string::npos);
}

TEST_F(DatabaseHelperTest, TheFacebookTokenRidesEachCallWhileTheLoginHoldsOne) {
    std::string token = "fb-tok";
    GameServiceLink link = context();
    // The function reads `token` by reference, so a later change is seen by calls made after it.
    // An empty text means no login, and then the header is left out instead of being sent empty.
    link.facebookAccessToken = [&token] { return token; };
    DatabaseHelper db(link);
    db.checkIn([](const Value&) {}, 12);
    token.clear();  // logged out of Facebook
    // A second helper is needed because the first checkIn is never answered and would block
    // another one on db.
    DatabaseHelper later(link);
    later.checkIn([](const Value&) {}, 12);

    const amf::Packet withLogin = http_.requestPacket(0);
    ASSERT_EQ(withLogin.headers.size(), 1u);
    EXPECT_EQ(withLogin.headers[0].name, wire::kFacebookTokenHeader);
    EXPECT_EQ(withLogin.headers[0].value, Value("fb-tok"));
    EXPECT_TRUE(http_.requestPacket(1).headers.empty());
    for (const std::string& line : traces_) EXPECT_EQ(line.find("fb-tok"), std::string::npos);
}

TEST_F(DatabaseHelperTest, ALateReplyForAReleasedScreenRunsItsBoundCallbackAsANoOp) {
    auto screen = std::make_shared<engine::Screen>();
    int replies = 0;
    {
        auto db = std::make_unique<DatabaseHelper>(context());
        // The helper goes at the end of this block while its request is still out. What decides
        // whether the reply is delivered is the screen the callback is bound to, not the helper.
        db->checkIn(screen->bind([&replies](const Value&) { ++replies; }), 12);
    }
    http_.answer(0, resultFor(1, list({list({}), list({}), 2, 2})));
    EXPECT_EQ(replies, 1) << "the screen is still shown: its reply arrives";

    DatabaseHelper retry(context());
    retry.checkIn(screen->bind([&replies](const Value&) { ++replies; }), 12);
    // Drops the last owner of the screen, and the bound callback must not keep it alive.
    screen.reset();  // the player moved on before the reply came
    // Index 1 is the second request in the queue, but the sequence is 1 again because `retry` is a
    // new helper with a count of its own.
    http_.answer(1, resultFor(1, list({list({}), list({}), 2, 2})));
    EXPECT_EQ(replies, 1) << "the released screen's callback does not run";
}

}  // namespace
}  // namespace veltrino::app
