/*
 * Small helpers that speak to the push relay as a device would. The calls go through relayCall,
 * which posts JSON and returns the parsed answer, and signUpWithDevice joins a registered device
 * to a new account.
 */
#include "tests/server/integration/relay_client.h"

#include <gtest/gtest.h>

#include "protocol/amf/Reading.h"
#include "tests/support/live/HttpClient.h"

namespace veltrino::server::testing {

nlohmann::json relayCall(const std::string& base, const std::string& path, const nlohmann::json& body,
                         long* status) {
    HttpClient http;
    const HttpResult result = http.post(base + path, body.dump(), "application/json");
    if (status != nullptr) *status = result.status;
    // The last argument turns off exceptions, so an answer that is not JSON comes back as a
    // discarded value.
    return nlohmann::json::parse(result.body, nullptr, false);
}

std::string registerDevice(const std::string& base) {
    // A refusal that is a JSON object without the field gives an empty string.
    return relayCall(base, "/push/register", {{"senderId", kPushSenderId}}).value("registrationId", "");
}

std::future<nlohmann::json> pollLater(const std::string& base, const std::string& id,
                                      const std::string& stream, std::uint64_t after) {
    // The arguments are copied into the task, because the caller's strings may be gone before it
    // runs. A future from std::async waits in its destructor, so dropping it blocks until the
    // relay has answered.
    return std::async(std::launch::async, [=] {
        return relayCall(base, "/push/poll", {{"registrationId", id}, {"stream", stream}, {"after", after}});
    });
}

Player signUpWithDevice(const LiveService& service, const std::string& username,
                        const std::string& registrationId) {
    Player player{service.client(), 0, username, ""};
    amf::Array ids;
    ids.dense.emplace_back(registrationId);
    const amf::Value reply =
        player.result("createUserAccount",
                      {username, username + "@example.com", "pw-" + username, amf::Value(std::move(ids))});
    // The id is known once the account exists; an unreadable one becomes 0 and fails the next
    // check.
    player.uid = amf::readId(reply[0]).value_or(0);
    EXPECT_GT(player.uid, 0);
    return player;
}

}  // namespace veltrino::server::testing
