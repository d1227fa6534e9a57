/*
 * Starts the ads program and the game service as they are run, and talks to both over HTTP. The
 * two share a key file, so a completed offer travels from the test to the ads program and on to
 * the service, where the balance is read back with Alice's session. The tests check the single
 * credit, the refusal of a wrongly signed notice, the reply when the service is down, and the
 * pictures.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"
#include "tests/support/live/HttpClient.h"
#include "tests/support/live/LiveService.h"
#include "tests/support/live/ServerProcess.h"

namespace veltrino::server::testing {
namespace {

using nlohmann::json;

// The real veltrino-ads beside the real service, both given the one offer-wall key file.
class AdsProgramTest : public ::testing::Test {
protected:
    // Parsing is told not to throw, so a reply that is not JSON still returns its status and the
    // test fails on a plain comparison.
    std::pair<long, json> complete(const std::string& offer) {
        const HttpResult done = http.request(
            "POST", ads.baseUrl() + "/offers/complete",
            json{{"offer", offer}, {"user", std::to_string(alice.uid)}}.dump(), "application/json");
        return {done.status, json::parse(done.body, nullptr, false)};
    }
    json balance() {
        // A client of its own keeps Alice's session header out of the requests that the shared
        // client sends to the ads program.
        HttpClient wallet;
        wallet.extraHeaders.push_back("Authorization: Bearer " + *alice.client->session);
        return json::parse(wallet.get(service.baseUrl() + "/wallet/balance").body, nullptr, false)["balance"];
    }

    // The order matters: the key path lies in the folder, and the ads program needs the running
    // service's address on its command line. Destruction runs in reverse, so the ads program goes
    // before the service.
    support::TempFolder keys;
    std::string key = (keys / "offer-wall.key").string();
    LiveService service{{"--offer-wall-key", key}};
    Player alice = service.signUp("alice");
    ServerProcess ads{VELTRINO_ADS_BINARY, {"--offer-wall-key", key, "--service", service.baseUrl()}};
    HttpClient http;
};

TEST_F(AdsProgramTest, AnOfferCompletedTwiceIsCreditedOnceAndShowsDone) {
    const json offers =
        json::parse(http.get(ads.baseUrl() + "/offers?user=" + std::to_string(alice.uid)).body);
    ASSERT_FALSE(offers["offers"].empty());
    const json offer = offers["offers"][0];
    EXPECT_EQ(complete(offer["id"]).first, 200);
    EXPECT_EQ(complete(offer["id"]).first, 200);
    EXPECT_EQ(balance(), offer["coins"]);
    EXPECT_TRUE(json::parse(
        http.get(ads.baseUrl() + "/offers?user=" + std::to_string(alice.uid)).body)["offers"][0]["done"]);
}

TEST_F(AdsProgramTest, ANoticeSignedWithAnotherKeyIsRefusedAndTheServiceDownIsReported) {
    const std::string body = json{{"transaction", "forged-1"}, {"account", alice.uid}, {"coins", 50}}.dump();
    HttpClient forger;
    // A SHA-256 value is 32 bytes, or 64 hex digits, so this signature has the right length and
    // only its content is wrong.
    forger.extraHeaders.push_back("Authorization: HMAC-SHA256 " + std::string(64, 'a'));
    EXPECT_EQ(
        forger.request("POST", service.baseUrl() + "/offer-wall/reward", body, "application/json").status,
        403);
    EXPECT_EQ(balance(), 0);

    // Stopped only after the balance was read, since balance() asks the service itself.
    service.stop();
    EXPECT_EQ(complete("rate-game").first, 502);
    EXPECT_FALSE(json::parse(
        http.get(ads.baseUrl() + "/offers?user=" + std::to_string(alice.uid)).body)["offers"][2]["done"]);
}

TEST_F(AdsProgramTest, ItServesItsHouseAdsAsPictures) {
    // Two rounds, because successive requests bring the ads in turn.
    for (int i = 0; i < 2; ++i) {
        const json ad = json::parse(http.get(ads.baseUrl() + "/interstitial").body);
        const HttpResult picture = http.get(ads.baseUrl() + ad["picture"].get<std::string>());
        EXPECT_EQ(picture.status, 200) << ad.dump();
        EXPECT_EQ(picture.contentType, "image/png");
        // A PNG file starts with a non-text byte followed by these three letters, so the
        // comparison skips byte 0.
        EXPECT_EQ(picture.body.substr(1, 3), "PNG");
    }
}

}  // namespace
}  // namespace veltrino::server::testing
