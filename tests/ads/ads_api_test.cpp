/*
 * Runs the ads API in one process with the reward route, wallet and SQLite store it pays into. A
 * completed offer goes from AdsApi through the fixture's posting function into the route's
 * handler, which credits the wallet, and the tests then compare the offer list with the balance
 * and ledger. Switching serviceUp off makes the posting function report that nobody answered. The
 * remaining tests cover the interstitials and the requests that must be refused.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ads/AdsApi.h"
#include "server/store/sqlite/SqliteStore.h"
#include "server/wallet/OfferRewardApi.h"
#include "server/wallet/Wallet.h"
#include "tests/server/store/temp_database.h"

namespace veltrino::ads {
namespace {

using nlohmann::json;

// Given to both the reward route and the ads API, so that a notice signed by one is accepted by
// the other.
const std::string kSecret(32, 's');

// The ad network posting its notices straight into the game service's reward route and wallet.
class AdsApiTest : public ::testing::Test {
protected:
    AdsResponse call(const std::string& method, const std::string& target, const std::string& body = {}) {
        return api.handle({method, target, body});
    }
    // The account id goes as text, because a JSON number in "user" is refused with 400, as the
    // table of refused requests shows.
    AdsResponse complete(const std::string& offer) {
        return call("POST", "/offers/complete", json{{"offer", offer}, {"user", std::to_string(uid)}}.dump());
    }
    json offers() { return json::parse(call("GET", "/offers?user=" + std::to_string(uid)).body)["offers"]; }

    // Members are built in this order and destroyed in reverse: the store needs the database path,
    // the wallet the store, and the route both. The posting function uses route and serviceUp
    // through this, so they stand before api.
    server::testing::TempDatabase db;
    server::SqliteStore store{db.path()};
    server::Wallet wallet{store};
    server::ApiRoute route = server::offerRewardRoute(wallet, store, server::OfferWallSettings{kSecret, 100});
    bool serviceUp = true;
    AdsApi api{houseCatalogue(),
               AdsSettings{{{"powerUpsAd", "power-ups png"}, {"coinsAd", "coins png"}}, kSecret, 4},
               [this](const std::string& body, const std::string& authorization) -> unsigned {
                   // Zero is no HTTP status; it stands for a service that gave no answer, which
                   // the API reports to its caller as 502.
                   if (!serviceUp) return 0;
                   return route.handler({"POST", "/offer-wall/reward", authorization, body}).status;
               }};
    std::int64_t uid = server::inTransaction(
        store, [](server::StoreTransaction& tx) { return tx.insertAccount(server::Account{}); });
};

TEST_F(AdsApiTest, AnOfferCompletedTwiceCreditsItsCoinsOnce) {
    ASSERT_FALSE(offers().empty());
    const std::string offer = offers()[0]["id"];
    const std::int64_t coins = offers()[0]["coins"];
    EXPECT_FALSE(offers()[0]["done"]);

    EXPECT_EQ(complete(offer).status, 200u);
    EXPECT_EQ(complete(offer).status, 200u) << "the same transaction, which the service has already";
    EXPECT_EQ(wallet.balance(uid), coins);
    EXPECT_TRUE(offers()[0]["done"]);
    EXPECT_FALSE(offers()[1]["done"]);

    // A different offer must be credited on its own, so refusing repeats may not go by account
    // alone.
    EXPECT_EQ(complete(offers()[1]["id"]).status, 200u);
    EXPECT_EQ(wallet.balance(uid), coins + offers()[1]["coins"].get<std::int64_t>());
    // Three completions leave two entries, because the repeated one added none.
    EXPECT_EQ(wallet.ledger(uid).size(), 2u);
}

TEST_F(AdsApiTest, AnOfferTheServiceDidNotTakeIsNotDoneAndCanBeCompletedAgain) {
    const std::string offer = offers()[0]["id"];
    // The notice fails before it reaches the route, so nothing is credited and the offer has to
    // stay open for the second try.
    serviceUp = false;
    EXPECT_EQ(complete(offer).status, 502u);
    EXPECT_FALSE(offers()[0]["done"]);
    serviceUp = true;
    EXPECT_EQ(complete(offer).status, 200u);
    EXPECT_EQ(wallet.balance(uid), offers()[0]["coins"].get<std::int64_t>());
}

// The settings name two ads, so the third request has to come round to the first one again. The
// delay of 4 is the last value in the fixture's settings.
TEST_F(AdsApiTest, InterstitialsComeInTurnWithTheirPictureAndCloseDelay) {
    const json first = json::parse(call("GET", "/interstitial").body);
    const json second = json::parse(call("GET", "/interstitial").body);
    const json third = json::parse(call("GET", "/interstitial").body);
    EXPECT_EQ(first["id"], "powerUpsAd");
    EXPECT_EQ(second["id"], "coinsAd");
    EXPECT_EQ(third["id"], "powerUpsAd");
    EXPECT_EQ(first["closeAfter"], 4);
    const AdsResponse picture = call("GET", first["picture"]);
    EXPECT_EQ(picture.status, 200u);
    EXPECT_EQ(picture.contentType, "image/png");
    EXPECT_EQ(picture.body, "power-ups png");
}

TEST_F(AdsApiTest, RequestsItCannotUseAreRefusedAndSendNothing) {
    // The cases cover paths outside the known pictures, user ids that are absent or malformed, and
    // bodies with a missing or mistyped field. The 19-digit id would still fit a signed 64-bit
    // integer, so its refusal comes from a tighter limit than the type's. The unknown offer has a
    // well-formed user, which is why it gets 404 and not 400.
    const struct {
        const char* method;
        std::string target;
        std::string body;
        unsigned status;
    } cases[] = {
        {"GET", "/pictures/../../etc/passwd", "", 404},
        {"GET", "/pictures/powerUpsAd.svg", "", 404},
        {"GET", "/pictures/nothing.png", "", 404},
        {"GET", "/offers", "", 400},
        {"GET", "/offers?user=12abc", "", 400},
        {"GET", "/offers?user=%zz", "", 400},
        {"GET", "/offers?user=1234567890123456789", "", 400},
        {"POST", "/offers/complete", "not json", 400},
        {"POST", "/offers/complete", R"({"offer": "rate-game"})", 400},
        {"POST", "/offers/complete", R"({"offer": "rate-game", "user": 7})", 400},
        {"POST", "/offers/complete", R"({"offer": "no-such-offer", "user": "7"})", 404},
        {"DELETE", "/offers", "", 404},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(c.method, c.target, c.body).status, c.status)
            << c.method << " " << c.target << " " << c.body;
    }
    EXPECT_EQ(wallet.ledger(uid).size(), 0u);
}

}  // namespace
}  // namespace veltrino::ads
