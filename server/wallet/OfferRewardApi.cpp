/*
 * Answers the ad network's reward notices. The route checks path and method, then credit verifies
 * the signature over the raw body, reads and bounds the fields, makes sure the account exists and
 * hands an Award to the wallet. Refusals on the way are thrown and become HTTP replies in the
 * route's handler. A repeated notice takes the same path, and the wallet recognises its key and
 * changes nothing.
 */
#include "server/wallet/OfferRewardApi.h"

#include <algorithm>

#include "protocol/offerwall/RewardNotice.h"
#include "server/http/ApiJson.h"
#include "server/logging/Log.h"
#include "server/store/Store.h"
#include "server/wallet/Wallet.h"

namespace veltrino::server {

namespace {

constexpr std::size_t kMaxTransactionLength = 64;

// The result becomes part of a ledger key, hence the narrow alphabet and length.
std::string transactionOf(const nlohmann::json& body) {
    std::string transaction = textField(body, "transaction");
    // all_of is true for empty text, so emptiness needs its own test below.
    const bool plain = std::all_of(transaction.begin(), transaction.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.';
    });
    if (transaction.empty() || transaction.size() > kMaxTransactionLength || !plain)
        throw ApiBadRequest("\"transaction\" must be 1 to 64 letters, digits, '-', '_' or '.'");
    return transaction;
}

ApiReply credit(const ApiRequest& request, Wallet& wallet, Store& store, const OfferWallSettings& settings) {
    // Nothing of an unsigned body is read.
    if (!offerwall::signedBy(settings.secret, request.body, request.authorization)) {
        logLine("offer wall: a reward notice whose signature does not verify was refused");
        return errorReply(403, "the notice is not signed with the offer wall's secret");
    }
    const auto body = objectBody(request);
    Award award;
    // Transaction "t-9" ends up in the ledger as "award:offer-wall:t-9". The account is not in the
    // key, so the same transaction for a second account clashes and is answered with 409 instead
    // of being credited twice.
    award.event = "offer-wall:" + transactionOf(body);
    award.uid = integerField(body, "account");
    award.coins = integerField(body, "coins");
    award.reason = "offer wall";
    // This is the offer wall's own limit; the wallet applies its general one as well. With
    // maxCoins at 100, both 0 and 101 are refused.
    if (award.coins < 1 || award.coins > settings.maxCoins)
        throw ApiBadRequest("\"coins\" must be from 1 to " + std::to_string(settings.maxCoins));
    // Without this check the award would go on to open a wallet for a uid that has no account.
    const bool known = inReadTransaction(
        store, [&](StoreTransaction& tx) { return tx.accountByUid(award.uid).has_value(); });
    if (!known) return errorReply(404, "no such account");
    // Returns normally for a transaction already credited with the same content, so a resent
    // notice also gets 200.
    wallet.award(award);
    logLine("offer wall: " + award.event + " for account " + std::to_string(award.uid) + ", " +
            std::to_string(award.coins) + " coins");
    return jsonReply(200, {{"credited", true}});
}

}  // namespace

ApiRoute offerRewardRoute(Wallet& wallet, Store& store, const OfferWallSettings& settings) {
    std::string prefix(offerwall::kRewardPath);
    // The settings are copied into the handler, but wallet and store are held by reference and
    // must outlive the route.
    return ApiRoute{std::move(prefix), [&wallet, &store, settings](const ApiRequest& request) {
                        // The exact path is required, so a longer path that merely starts with the
                        // prefix gets 404.
                        if (request.path != offerwall::kRewardPath || request.method != "POST")
                            return errorReply(
                                404, "no such offer wall call: " + request.method + " " + request.path);
                        try {
                            return credit(request, wallet, store, settings);
                        } catch (const ApiBadRequest& bad) {
                            return errorReply(400, bad.what());
                        } catch (const WalletRefusal& refused) {
                            // Only a reused key is a conflict; other refusals, such as an amount
                            // above the wallet's limit, are answered with 400.
                            if (refused.kind() == WalletRefusal::Kind::KeyReused)
                                return errorReply(409,
                                                  "this transaction was credited with other coins or "
                                                  "to another account");
                            return errorReply(400, refused.what());
                        }
                    }};
}

}  // namespace veltrino::server
