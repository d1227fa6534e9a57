/*
 * Drives the offer wall's reward route by calling its handler directly, then checks both the HTTP
 * status and what reached the wallet. The fixture builds a fresh store, wallet, route and account
 * for each test. Notices are JSON, signed over their exact text before they are sent, and the
 * balance and ledger are read back from the same wallet the route credits.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "protocol/offerwall/RewardNotice.h"
#include "server/store/sqlite/SqliteStore.h"
#include "server/wallet/OfferRewardApi.h"
#include "server/wallet/Wallet.h"
#include "tests/server/store/temp_database.h"

namespace veltrino::server {
namespace {

const std::string kSecret(32, 'k');

// The members build on one another in the order they are declared: the store opens the database's
// path, the wallet and the route take the store, and uid needs the store to insert its account.
// Moving one above what it uses would hand over an object not yet built.
class OfferRewardTest : public ::testing::Test {
protected:
    ApiReply send(const std::string& body, const std::string& authorization) {
        return route.handler(ApiRequest{"POST", std::string(offerwall::kRewardPath), authorization, body});
    }
    // Signs and sends the same dumped string, because the signature covers the text and not the
    // parsed values. Another secret gives a well-formed signature made with the wrong key.
    ApiReply signedNotice(const nlohmann::json& notice, const std::string& secret = kSecret) {
        const std::string body = notice.dump();
        return send(body, offerwall::authorization(secret, body));
    }
    nlohmann::json notice(const std::string& transaction, std::int64_t coins) const {
        return {{"transaction", transaction}, {"account", uid}, {"coins", coins}};
    }

    testing::TempDatabase db;
    SqliteStore store{db.path()};
    Wallet wallet{store};
    // 50 is the most coins one notice may carry, so 51 is refused below.
    ApiRoute route = offerRewardRoute(wallet, store, OfferWallSettings{kSecret, 50});
    std::int64_t uid = inTransaction(store, [](StoreTransaction& tx) { return tx.insertAccount(Account{}); });
};

TEST_F(OfferRewardTest, ASignedNoticeCreditsOncePerTransactionHoweverOftenItComes) {
    EXPECT_EQ(signedNotice(notice("tx-1", 20)).status, 200u);
    EXPECT_EQ(signedNotice(notice("tx-1", 20)).status, 200u) << "the network's retry hears it done";
    EXPECT_EQ(wallet.balance(uid), 20);
    EXPECT_EQ(signedNotice(notice("tx-2", 5)).status, 200u);
    EXPECT_EQ(wallet.balance(uid), 25);
    ASSERT_EQ(wallet.ledger(uid).size(), 2u);
    EXPECT_EQ(wallet.ledger(uid).front().reason, "offer wall");
}

// tx-1 is credited first so that later cases can reuse it; its 20 coins must be all that is left
// at the end.
TEST_F(OfferRewardTest, ForgedAlteredAndReusedNoticesCreditNothing) {
    ASSERT_EQ(signedNotice(notice("tx-1", 20)).status, 200u);
    const std::int64_t other =
        inTransaction(store, [](StoreTransaction& tx) { return tx.insertAccount(Account{}); });
    // tx-9 is never credited, so its refusals come from the signature and not from a transaction
    // already known.
    const std::string body = notice("tx-9", 20).dump();
    const std::string signature = offerwall::authorization(kSecret, body);
    std::string bitFlipped = signature;
    // Picks a digit that differs from the last one, so the signature changes but keeps its length.
    bitFlipped.back() = bitFlipped.back() == '0' ? '1' : '0';

    // The replies are made while this table is filled, top to bottom, so all notices have been
    // sent before the first status is compared. The reused tx-1 asks for 30 coins, below the limit
    // of 50, so its 409 comes from the mismatch with the 20 already credited.
    const struct {
        const char* what;
        ApiReply reply;
        unsigned status;
    } cases[] = {
        {"signed with another secret", signedNotice(notice("tx-9", 20), std::string(32, 'x')), 403},
        {"coins raised after signing", send(notice("tx-9", 50).dump(), signature), 403},
        {"one digit of the signature changed", send(body, bitFlipped), 403},
        {"no signature", send(body, ""), 403},
        {"a signature cut short", send(body, signature.substr(0, signature.size() - 2)), 403},
        {"not hex", send(body, std::string(offerwall::kScheme) + std::string(64, 'z')), 403},
        {"a session token instead", send(body, "Bearer " + signature.substr(offerwall::kScheme.size())), 403},
        {"a credited transaction with other coins", signedNotice(notice("tx-1", 30)), 409},
        {"a credited transaction for another account",
         signedNotice({{"transaction", "tx-1"}, {"account", other}, {"coins", 20}}), 409},
        {"more coins than one offer may give", signedNotice(notice("tx-3", 51)), 400},
        {"no coins", signedNotice(notice("tx-3", 0)), 400},
        {"a transaction of odd characters", signedNotice(notice("tx 3;--", 5)), 400},
        {"a transaction too long", signedNotice(notice(std::string(65, 't'), 5)), 400},
        {"no such account", signedNotice({{"transaction", "tx-4"}, {"account", 999999}, {"coins", 5}}), 404},
        {"not JSON", send("coins=50", offerwall::authorization(kSecret, "coins=50")), 400},
    };
    for (const auto& c : cases) EXPECT_EQ(c.reply.status, c.status) << c.what << ": " << c.reply.body;
    EXPECT_EQ(wallet.balance(uid), 20);
    EXPECT_EQ(wallet.balance(other), 0);
    EXPECT_EQ(wallet.ledger(uid).size(), 1u);
}

// The body and its signature are good, so the method alone earns the 404.
TEST_F(OfferRewardTest, OnlyPostsToTheRewardPathAreAnswered) {
    const std::string body = notice("tx-1", 20).dump();
    const ApiReply got = route.handler(ApiRequest{"GET", std::string(offerwall::kRewardPath),
                                                  offerwall::authorization(kSecret, body), body});
    EXPECT_EQ(got.status, 404u);
    EXPECT_EQ(wallet.balance(uid), 0);
}

}  // namespace
}  // namespace veltrino::server
