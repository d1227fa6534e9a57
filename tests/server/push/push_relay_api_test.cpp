/*
 * Drives the HTTP face of the push relay without a network: requests go straight into the ApiRoute
 * built over a real PushRelay, and replies come back through a callback. One test walks a device's
 * path from registering, through refused requests, to a poll that stays open until a note for that
 * device is handed to the relay.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "server/http/ApiRoute.h"
#include "server/push/PushRelay.h"
#include "server/relay/PushRelayApi.h"

namespace veltrino::server {
namespace {

using nlohmann::json;

class PushRelayApiTest : public ::testing::Test {
protected:
    // The callback writes into a local, so this helper suits requests that are answered before
    // deferred returns. A poll that may be held needs a target that outlives the call, as at the
    // end of the test below. An empty result means no answer came yet.
    std::optional<ApiReply> call(const std::string& path, const std::string& body,
                                 const std::string& method = "POST") {
        std::optional<ApiReply> reply;
        route.deferred(ApiRequest{method, path, "", body}, [&reply](ApiReply r) { reply = std::move(r); });
        return reply;
    }

    PushRelay relay{"100000000001", std::string(32, 'k'), {}};
    // Built from the relay, so it has to be declared after it; members are initialised in
    // declaration order.
    ApiRoute route = pushRelayRoute(relay);
};

TEST_F(PushRelayApiTest, RegistrationAndPollsAnswerWithTheRightStatus) {
    const auto registered = call("/push/register", R"({"senderId": "100000000001"})");
    ASSERT_TRUE(registered);
    ASSERT_EQ(registered->status, 200u);
    const std::string id = json::parse(registered->body)["registrationId"];

    struct Case {
        std::string path;
        std::string body;
        unsigned status;
    };
    // A body of the wrong shape or type gives 400, a sender or registration the relay does not
    // know gives 403, and an unknown path gives 404. The negative "after" is sent with a valid
    // registration, so the 400 can only come from the number.
    for (const Case& c :
         {Case{"/push/register", R"({"senderId": "1"})", 403}, Case{"/push/register", "[]", 400},
          Case{"/push/register", "{", 400}, Case{"/push/poll", R"({"registrationId": "forged"})", 403},
          Case{"/push/poll", R"({"registrationId": 5})", 400},
          Case{"/push/poll", R"({"registrationId": ")" + id + R"(", "after": -1})", 400},
          Case{"/push/elsewhere", "{}", 404}}) {
        SCOPED_TRACE(c.path + " " + c.body);
        const auto reply = call(c.path, c.body);
        ASSERT_TRUE(reply) << "answered at once";
        EXPECT_EQ(reply->status, c.status) << reply->body;
    }
    EXPECT_EQ(call("/push/poll", "{}", "GET")->status, 405u);

    std::optional<ApiReply> delivered;
    route.deferred(ApiRequest{"POST", "/push/poll", "", R"({"registrationId": ")" + id + R"("})"},
                   [&delivered](ApiReply r) { delivered = std::move(r); });
    EXPECT_FALSE(delivered) << "held";
    PushMessage turn;
    turn.androidIds = {id};
    turn.kind = PushKind::GameOver;
    // The game and recipient are set so that the exact comparison below can show that neither
    // reaches the device.
    turn.gameId = 12;
    turn.recipientUid = 34;
    relay.notify(turn);
    ASSERT_TRUE(delivered);
    const json body = json::parse(delivered->body);
    EXPECT_EQ(body["stream"], relay.stream());
    ASSERT_EQ(body["notes"].size(), 1u);
    EXPECT_EQ(body["notes"][0], (json{{"seq", 1}, {"kind", "gameOver"}})) << "the kind and nothing more";
    route.stopping();
}

}  // namespace
}  // namespace veltrino::server
