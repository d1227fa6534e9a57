/*
 * Calls the account methods of a running service as game clients do and checks the AMF values that
 * come back. For each test the fixture starts a service and signs up alice; a bare GatewayClient
 * plays a device without a session, which gets one when a sign-in succeeds. result() gives the
 * body of an answered call and faultCode() the code of a refused one, so a test picks one by the
 * outcome it expects. The ServiceSettings tests start servers of their own, because they need
 * other arguments.
 */
#include <gtest/gtest.h>

#include "protocol/amf/Reading.h"
#include "server/service/Fault.h"
#include "tests/support/live/LiveService.h"

namespace veltrino::server::testing {
namespace {

using amf::readId;
using amf::truthy;
using amf::Value;

class AccountMethods : public ::testing::Test {
protected:
    LiveService service;
    // Signed up through service, so it must be declared after it.
    Player alice = service.signUp("alice");
};

TEST_F(AccountMethods, CheckInAnswersGamesAccountRowAndVersions) {
    const Value reply = alice.checkIn();
    // The four parts are the games, the account row, and the Android and iOS versions. A new
    // player has no games, and without arguments both versions are 2. The assertion guards the
    // indexing below.
    ASSERT_EQ(reply.size(), 4u);
    EXPECT_TRUE(reply[0].isArray());
    EXPECT_EQ(reply[0].size(), 0u);
    EXPECT_EQ(reply[1].size(), 1u);
    EXPECT_EQ(reply[2], Value(2));
    EXPECT_EQ(reply[3], Value(2));
}

TEST_F(AccountMethods, EmailAccountsRefuseTakenNamesAndCheckPasswords) {
    GatewayClient device(service.baseUrl());
    struct Case {
        const char* username;
        const char* email;
    };
    // A taken name, the same name in other letter case, and a taken address under a free name.
    for (const Case& taken : {Case{"alice", "other@example.com"}, Case{"ALICE", "x@example.com"},
                              Case{"someone", "alice@example.com"}}) {
        SCOPED_TRACE(taken.username + std::string(" ") + taken.email);
        // This refusal is an ordinary result, "error" followed by a text to show, and not a fault.
        const Value refused = device.result("createUserAccount", {taken.username, taken.email, "pw"});
        EXPECT_EQ(refused[0], Value("error"));
        EXPECT_TRUE(refused[1].isString() && !refused[1].asString().empty());
    }
    EXPECT_FALSE(device.session.has_value());

    const Value wrong = device.result("loginWithEmailFunction", {"alice@example.com", "not-the-password"});
    // A failed login has no positive id in first place; value_or(0) lets an unreadable one count
    // as none.
    EXPECT_FALSE(readId(wrong[0]).value_or(0) > 0);
    EXPECT_FALSE(device.session.has_value());

    // The same device tries again, so a failed login must not block a later one.
    const Value right = device.result("loginWithEmailFunction", {"alice@example.com", "pw-alice"});
    EXPECT_EQ(readId(right[0]), alice.uid);
    EXPECT_EQ(right[1], Value("alice"));
    ASSERT_TRUE(device.session.has_value());
    EXPECT_EQ(device.result("checkIn", {alice.uid, ""}).size(), 4u) << "the new session acts for alice";
}

TEST_F(AccountMethods, UsernamesAreUniqueAndFoundBySearch) {
    Player bob = service.signUp("bob");
    // A refused change answers with a falsy value, a successful one with the new name.
    EXPECT_FALSE(truthy(bob.result("updateUsername", {bob.uid, "alice"}))) << "taken";
    EXPECT_EQ(bob.result("updateUsername", {bob.uid, "bobby"}), Value("bobby"));

    const Value found = alice.result("getUserInfoByUsername", {"bobby"});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(readId(found[0]["uid"]), bob.uid);
    EXPECT_EQ(found[0]["username"], Value("bobby"));
    // After the rename the old name finds nobody, and that is an empty array, not null.
    const Value nobody = alice.result("getUserInfoByUsername", {"bob"});
    EXPECT_TRUE(nobody.isArray());
    EXPECT_EQ(nobody.size(), 0u);
}

TEST_F(AccountMethods, FacebookSignInFindsTheSameAccountAgain) {
    Player first = service.facebookSignIn("4004", "Dana Example");
    Player again = service.facebookSignIn("4004", "Dana Example");
    EXPECT_EQ(again.uid, first.uid);

    // alice links her Facebook identity, proven by its token; games for that id then find her.
    EXPECT_EQ(
        alice.faultCode("updateFacebookInfo", {alice.uid, "5005", "Alice Example", "Alice", "http://pic"}),
        faultcode::kNotAllowed)
        << "no token for 5005 yet";
    // From here on alice's client has a token that proves the id 5005, so the same call now
    // succeeds.
    alice.client->facebookToken = service.graph().tokenFor("5005");
    EXPECT_TRUE(truthy(
        alice.result("updateFacebookInfo", {alice.uid, "5005", "Alice Example", "Alice", "http://pic"})));
    EXPECT_TRUE(truthy(first.result("createNewGame2", newGameArguments(first, "", "5005", beatsOf(1)))[1]));
}

TEST_F(AccountMethods, ATokenRevokedOnTheGraphServiceNoLongerProvesTheId) {
    const std::string token = service.graph().tokenFor("7007");
    const std::vector<Value> signIn{"", "", "7007", "Gus Example", "Gus", ""};
    GatewayClient before(service.baseUrl());
    before.facebookToken = token;
    // Shows that the token works at first, so the refusal further down must come from its being
    // revoked.
    EXPECT_GT(readId(before.result("createOrUpdateUserAccount", signIn)[0]).value_or(0), 0);

    HttpClient http;
    ASSERT_EQ(http.request("DELETE", service.graph().baseUrl() + "/me/permissions?access_token=" + token, "")
                  .status,
              200);
    // A new client has no session that could stand in for the token. The service must also not
    // rely on having accepted this token before.
    GatewayClient after(service.baseUrl());
    after.facebookToken = token;
    EXPECT_EQ(after.faultCode("createOrUpdateUserAccount", signIn), faultcode::kNotAllowed);
    EXPECT_FALSE(after.session.has_value());
}

TEST(ServiceSettings, ATokenIssuedToAnotherAppProvesNothing) {
    support::TempFolder folder;
    const GraphService graph;  // issues its tokens to GraphService::kAppId
    // Declared after the folder and the graph service, so the server is stopped before either of
    // them goes away.
    ServerProcess server{{"--db", sqliteIn(folder.path()), "--graph-base", graph.baseUrl(),
                          "--facebook-app-id", "100000000000999"}};
    GatewayClient device(server.baseUrl());
    device.facebookToken = graph.tokenFor("8008");
    // The token is genuine and belongs to 8008, but it was issued to an app other than the one
    // this server was given.
    EXPECT_EQ(device.faultCode("createOrUpdateUserAccount", {"", "", "8008", "Hal Example", "Hal", ""}),
              faultcode::kNotAllowed);
    EXPECT_FALSE(device.session.has_value());
}

TEST_F(AccountMethods, CoinBookkeepingComesBackAsStored) {
    const std::string date = "Tue Mar 05 14:07:09 GMT+0100 2024";
    // The date must come back letter for letter, zone and word order included, so it is compared
    // as text.
    alice.result("submitCoinRegenStartDate", {alice.uid, date, 7});
    const Value row = alice.checkIn()[1][0];
    EXPECT_EQ(row["coinRegenStartDate"], Value(date));
    EXPECT_EQ(readId(row["currentFreeCoins"]), 7);

    // The call records the offer as well as reading it, so the same call answers differently the
    // second time.
    EXPECT_NE(readId(alice.result("checkSawCoinSpecial", {alice.uid})[0][0]), 1) << "first offer";
    EXPECT_EQ(readId(alice.result("checkSawCoinSpecial", {alice.uid})[0][0]), 1) << "the offer was recorded";
}

TEST(ServiceSettings, ReachTheServiceFromTheCommandLine) {
    for (const bool exhibition : {false, true}) {
        SCOPED_TRACE(exhibition ? "exhibition" : "normal");
        std::vector<std::string> arguments{"--android-version", "5", "--ios-version", "7"};
        if (exhibition) arguments.emplace_back("--exhibition");
        LiveService service(arguments);
        GatewayClient demo(service.baseUrl());
        // Uses call() and not result(), because in normal mode the answer is a fault, and the
        // target tells which one came.
        const amf::Message reply =
            demo.call("createOrUpdateUserAccount", {"", "", "demo1", "Demo One", "Demo", ""});
        EXPECT_EQ(reply.target.ends_with("/onResult"), exhibition) << "demo accounts only in exhibition mode";
        if (!exhibition) continue;
        // The demo account has the id 1, which the check-in below passes on.
        EXPECT_EQ(readId(reply.body[0]), 1);
        const Value checkIn = demo.result("checkIn", {1, "demo1"});
        EXPECT_EQ(checkIn[2], Value(5));
        EXPECT_EQ(checkIn[3], Value(7));
    }
}

TEST(ServiceSettings, WithoutAGraphServiceNoFacebookIdIsTrusted) {
    support::TempFolder folder;
    const GraphService graph;  // running, but the server is not told about it
    // Started without --graph-base, so the server has no way to confirm the token, though it is
    // genuine.
    ServerProcess server{{"--db", sqliteIn(folder.path())}};
    GatewayClient device(server.baseUrl());
    device.facebookToken = graph.tokenFor("6006");
    EXPECT_EQ(device.faultCode("createOrUpdateUserAccount", {"", "", "6006", "Eve Example", "Eve", ""}),
              faultcode::kNotAllowed);
    EXPECT_FALSE(device.session.has_value());
}

}  // namespace
}  // namespace veltrino::server::testing
