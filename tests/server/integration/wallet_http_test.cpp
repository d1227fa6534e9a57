/*
 * Drives the coin wallet and the sandbox store of a running service over HTTP with JSON bodies.
 * The fixture starts the service with a sandbox key, signs up one player and gives that player's
 * session to a small client, which returns the status and the parsed reply of each call. The tests
 * follow coins from a signed receipt or a won game into the balance and out again, and check that
 * repeated or refused calls leave the balance as it was. The last test runs the server only to see
 * it refuse its settings.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/live/HttpClient.h"
#include "tests/support/live/LiveService.h"

namespace veltrino::server::testing {
namespace {

using nlohmann::json;

// A signed-in account's HTTP client for the wallet and the sandbox store.
struct CoinClient {
    // An empty session sends no Authorization header at all, which is how a test calls as nobody.
    CoinClient(const LiveService& service, const std::string& session) : base(service.baseUrl()) {
        if (!session.empty()) http.extraHeaders.push_back("Authorization: Bearer " + session);
    }

    // The body is dropped for GET. A reply that is not JSON becomes a discarded value instead of
    // an exception, so the caller still gets the status.
    std::pair<long, json> call(const std::string& method, const std::string& path, const json& body = {}) {
        const auto result = method == "GET"
                                ? http.get(base + path)
                                : http.request(method, base + path, body.dump(), "application/json");
        return {result.status, json::parse(result.body, nullptr, false)};
    }

    std::string base;
    HttpClient http;
};

class WalletHttpTest : public ::testing::Test {
protected:
    support::TempFolder keys;
    LiveService service{{"--billing-sandbox-key", (keys / "sandbox.key").string()}};
    Player alice = service.signUp("alice");
    CoinClient coins{service, *alice.client->session};
};

TEST_F(WalletHttpTest, ABoughtPackIsCreditedOnceAndSpentDownToTheRefusal) {
    auto [bought, purchase] = coins.call("POST", "/sandbox-store/purchase", {{"productId", "600_coin_pack"}});
    ASSERT_EQ(bought, 200) << purchase.dump();
    EXPECT_EQ(coins.call("GET", "/sandbox-store/inventory").second["purchases"].size(), 1U);
    EXPECT_EQ(
        coins.call("POST", "/sandbox-store/consume", {{"purchaseToken", purchase["purchaseToken"]}}).first,
        200);
    EXPECT_TRUE(coins.call("GET", "/sandbox-store/inventory").second["purchases"].empty());

    // Consuming the purchase empties the inventory, yet its receipt can still be credited: the
    // wallet goes by the receipt and signature kept here.
    const json receipt{{"receipt", purchase["receipt"]}, {"signature", purchase["signature"]}};
    EXPECT_EQ(coins.call("POST", "/wallet/purchase", receipt).second["balance"], 600);
    EXPECT_EQ(coins.call("POST", "/wallet/purchase", receipt).second["balance"], 600) << "credited once";

    EXPECT_EQ(coins.call("POST", "/wallet/spend", {{"amount", 599}, {"key", "turn-1"}}).second["balance"], 1);
    // 599 of 600 is gone, so 1 is left and 2 is too much. The key is new, so this counts as a
    // spend of its own rather than a repeat of turn-1.
    const auto [refused, reason] = coins.call("POST", "/wallet/spend", {{"amount", 2}, {"key", "turn-2"}});
    EXPECT_EQ(refused, 409);
    EXPECT_EQ(reason["error"], "Balance too low");
    EXPECT_EQ(coins.call("GET", "/wallet/balance").second["balance"], 1);
}

TEST_F(WalletHttpTest, RefusesCallsWithoutASessionOrWithBadBodies) {
    CoinClient forged{service, std::string(64, '0')};
    EXPECT_EQ(forged.call("GET", "/wallet/balance").first, 401);
    CoinClient anonymous{service, ""};
    EXPECT_EQ(anonymous.call("POST", "/wallet/award", {{"game", 1}, {"kind", "prize"}}).first, 401);

    struct Case {
        const char* path;
        std::string body;
        long status;
    };
    // Bodies are kept as text so that broken JSON can be sent too. A malformed or incomplete body
    // gives 400, a well-formed claim that is not backed by a game or a valid signature gives 403,
    // and an unknown path or purchase token gives 404.
    const std::vector<Case> cases{
        {"/wallet/spend", "{not json", 400},
        {"/wallet/spend", R"([1, 2])", 400},
        {"/wallet/award", R"({"amount": 5, "key": "k"})", 400},
        {"/wallet/award", R"({"game": "1", "kind": "prize"})", 400},
        {"/wallet/award", R"({"game": 1, "kind": "gold"})", 400},
        {"/wallet/award", R"({"game": 1, "kind": "stage"})", 400},
        {"/wallet/award", R"({"game": 1, "kind": "prize"})", 403},
        {"/wallet/purchase", R"({"receipt": "{}", "signature": "AAAA"})", 403},
        {"/wallet/teleport", "{}", 404},
        {"/sandbox-store/consume", R"({"purchaseToken": "nobody-owns-this"})", 404},
    };
    for (const auto& c : cases) {
        const auto result = coins.http.request("POST", coins.base + c.path, c.body, "application/json");
        EXPECT_EQ(result.status, c.status) << c.path << " " << c.body;
        // contains is false for a discarded value, so this also fails a reply that is not JSON.
        EXPECT_TRUE(json::parse(result.body, nullptr, false).contains("error")) << result.body;
    }
    EXPECT_EQ(coins.call("GET", "/wallet/balance").second["balance"], 0);
}

// Coins come from what the stored games show, never from an amount the client names.
TEST_F(WalletHttpTest, ClientChosenAmountsMintNothingAndAClaimedPrizeGivesOneCoin) {
    for (int i = 0; i < 10; ++i) {
        const auto key = "mint-" + std::to_string(i);
        EXPECT_EQ(coins.call("POST", "/wallet/award", {{"amount", 1000000}, {"key", key}}).first, 400);
    }
    EXPECT_EQ(coins.call("GET", "/wallet/balance").second["balance"], 0);

    Player bob = service.signUp("bob");
    const auto id = bob.result("createNewGame2", newGameArguments(bob, "alice", "", beatsOf(1)))[0];
    // The same claim is sent at each stage: 403 while the game runs, 403 once it has ended, 1 coin
    // after the prize is claimed, and still 1 when it is sent again.
    const json prize{{"game", id.asInteger()}, {"kind", "prize"}};
    EXPECT_EQ(coins.call("POST", "/wallet/award", prize).first, 403) << "no prize in a running game";
    bob.result("gameOver2", {id, "bob", alice.uid, bob.uid, 0, 3, false});
    EXPECT_EQ(coins.call("POST", "/wallet/award", prize).first, 403) << "not claimed yet";
    EXPECT_EQ(alice.result("updateClaimedPrize", {id}), amf::Value(true));
    EXPECT_EQ(coins.call("POST", "/wallet/award", prize).second["balance"], 1);
    EXPECT_EQ(alice.result("updateClaimedPrize", {id}), amf::Value(true)) << "a resent claim";
    EXPECT_EQ(coins.call("POST", "/wallet/award", prize).second["balance"], 1) << "credited once";
    CoinClient bobsCoins{service, *bob.client->session};
    EXPECT_EQ(bobsCoins.call("POST", "/wallet/award", prize).first, 403) << "the loser has no prize";
}

TEST(WalletSettings, TheSandboxStoreIsNeverServedBesideTheRealStoresKey) {
    support::TempFolder folder;
    // With both keys set the process must exit by itself with an error naming the option, before
    // it prints that it is listening.
    const Finished run =
        runToEnd({"--db", sqliteIn(folder.path()), "--billing-sandbox-key", (folder / "sandbox.key").string(),
                  "--billing-public-key", "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo="});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--billing-sandbox-key"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("listening on"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace veltrino::server::testing
