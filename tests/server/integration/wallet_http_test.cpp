/*
 * Drives the coin wallet and the sandbox store over HTTP with the session of a real account. One
 * test follows a pack from purchase to credit and spending; the other sends calls that must be
 * refused and then checks that the balance is still zero. CoinClient adds the session to its
 * requests and pairs each status with the parsed body.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/server/integration/http_client.h"
#include "tests/server/integration/live_service.h"

namespace veltrino::server::testing {
namespace {

using nlohmann::json;

// A signed-in account's HTTP client for the wallet and the sandbox store.
struct CoinClient {
    CoinClient(const LiveService& service, const std::string& session) : base(service.baseUrl()) {
        // An empty session sends no Authorization header at all, which tests another case than a
        // header with an unknown session.
        if (!session.empty()) http.extraHeaders.push_back("Authorization: Bearer " + session);
    }

    std::pair<long, json> call(const std::string& method, const std::string& path, const json& body = {}) {
        const auto result = method == "GET"
                                ? http.get(base + path)
                                : http.request(method, base + path, body.dump(), "application/json");
        // A body that is not JSON gives a discarded value instead of an exception, so the status
        // can still be checked.
        return {result.status, json::parse(result.body, nullptr, false)};
    }

    std::string base;
    HttpClient http;
};

class WalletHttpTest : public ::testing::Test {
protected:
    support::TempFolder keys;
    // The members are built in this order and each needs the one before: key folder, service,
    // account, client.
    LiveService service{{"--billing-sandbox-key", (keys / "sandbox.key").string()}};
    Player alice = service.signUp("alice");
    CoinClient coins{service, *alice.client->session};
};

TEST_F(WalletHttpTest, ABoughtPackIsCreditedOnceAndSpentDownToTheRefusal) {
    auto [bought, purchase] = coins.call("POST", "/sandbox-store/purchase", {{"productId", "600_coin_pack"}});
    ASSERT_EQ(bought, 200) << purchase.dump();
    EXPECT_EQ(coins.call("GET", "/sandbox-store/inventory").second["purchases"].size(), 1U);
    // Consuming empties the store's inventory, yet the receipt kept from the purchase is still
    // good for the credit below.
    EXPECT_EQ(
        coins.call("POST", "/sandbox-store/consume", {{"purchaseToken", purchase["purchaseToken"]}}).first,
        200);
    EXPECT_TRUE(coins.call("GET", "/sandbox-store/inventory").second["purchases"].empty());

    const json receipt{{"receipt", purchase["receipt"]}, {"signature", purchase["signature"]}};
    EXPECT_EQ(coins.call("POST", "/wallet/purchase", receipt).second["balance"], 600);
    // The same receipt again must leave 600 and not make it 1200.
    EXPECT_EQ(coins.call("POST", "/wallet/purchase", receipt).second["balance"], 600) << "credited once";

    // 600 less 599 leaves 1, so the next spend of 2 is refused, and the last check shows that the
    // refusal took nothing.
    EXPECT_EQ(coins.call("POST", "/wallet/spend", {{"amount", 599}, {"key", "turn-1"}}).second["balance"], 1);
    const auto [refused, reason] = coins.call("POST", "/wallet/spend", {{"amount", 2}, {"key", "turn-2"}});
    EXPECT_EQ(refused, 409);
    EXPECT_EQ(reason["error"], "Balance too low");
    EXPECT_EQ(coins.call("GET", "/wallet/balance").second["balance"], 1);
}

TEST_F(WalletHttpTest, RefusesCallsWithoutASessionOrWithBadBodies) {
    CoinClient forged{service, std::string(64, '0')};
    EXPECT_EQ(forged.call("GET", "/wallet/balance").first, 401);
    CoinClient anonymous{service, ""};
    EXPECT_EQ(anonymous.call("POST", "/wallet/award", {{"amount", 5}, {"key", "k"}}).first, 401);

    struct Case {
        const char* path;
        // Raw text, because a JSON value could not hold the malformed body of the first case.
        std::string body;
        long status;
    };
    // Sent with alice's valid session, so the refusal comes from the request itself. Malformed
    // JSON, a non-object, and a missing, quoted or fractional field give 400, a bad receipt
    // signature 403, and an unknown path or token 404.
    const std::vector<Case> cases{
        {"/wallet/spend", "{not json", 400},
        {"/wallet/spend", R"([1, 2])", 400},
        {"/wallet/award", R"({"amount": "5", "key": "k"})", 400},
        {"/wallet/award", R"({"amount": 5})", 400},
        {"/wallet/award", R"({"amount": 2.5, "key": "k"})", 400},
        {"/wallet/purchase", R"({"receipt": "{}", "signature": "AAAA"})", 403},
        {"/wallet/teleport", "{}", 404},
        {"/sandbox-store/consume", R"({"purchaseToken": "nobody-owns-this"})", 404},
    };
    for (const auto& c : cases) {
        const auto result = coins.http.request("POST", coins.base + c.path, c.body, "application/json");
        EXPECT_EQ(result.status, c.status) << c.path << " " << c.body;
        // contains is false for a discarded value, so an error sent as plain text fails here too.
        EXPECT_TRUE(json::parse(result.body, nullptr, false).contains("error")) << result.body;
    }
    EXPECT_EQ(coins.call("GET", "/wallet/balance").second["balance"], 0);
}

}  // namespace
}  // namespace veltrino::server::testing
