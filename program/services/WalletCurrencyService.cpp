/*
 * Forwards each currency operation to a route of the wallet and turns the JSON answer into a
 * CurrencyReply. All four operations share replyTo, so each route has to answer with the account's
 * balance to count as a success. No balance is kept here.
 */
#include "program/services/WalletCurrencyService.h"

#include <utility>

#include "protocol/gateway/WireNames.h"

namespace veltrino::app {

WalletCurrencyService::WalletCurrencyService(HttpClient& http, std::string walletUrl,
                                             std::function<std::string()> sessionToken)
    : wallet_(http, std::move(walletUrl), std::move(sessionToken)) {}

ServiceJsonClient::Done WalletCurrencyService::replyTo(Answer answer) {
    return [answer = std::move(answer)](const JsonAnswer& json) {
        CurrencyReply reply;
        reply.reason = json.reason;
        const auto balance = json.body.find("balance");
        // Only an integer counts as a balance: text or 12.5 falls through to the last branch. On a
        // failed call the status stays at CurrencyReply's default and the reason is the client's.
        if (json.kind == JsonAnswer::Kind::Ok && balance != json.body.end() && balance->is_number_integer()) {
            reply.status = CurrencyReply::Status::Ok;
            reply.balance = balance->get<std::int64_t>();
        } else if (json.kind == JsonAnswer::Kind::Refused) {
            reply.status = CurrencyReply::Status::Refused;
        } else if (json.kind == JsonAnswer::Kind::Ok) {
            reply.reason = "the wallet answered without a balance";
        }
        answer(reply);
    };
}

void WalletCurrencyService::getBalance(Answer answer) { wallet_.get("balance", replyTo(std::move(answer))); }

void WalletCurrencyService::spend(std::int64_t amount, const std::string& requestKey, Answer answer) {
    wallet_.post("spend", {{"amount", amount}, {"key", requestKey}}, replyTo(std::move(answer)));
}

void WalletCurrencyService::award(const CoinReward& reward, Answer answer) {
    // No amount is sent, only the game and what the reward is for; a stage goes along just for
    // StageAdvance.
    nlohmann::json body{{"game", reward.gameId}};
    switch (reward.kind) {
        case CoinReward::Kind::StageAdvance:
            body["kind"] = wire::kAwardStage;
            body["stage"] = reward.stage;
            break;
        case CoinReward::Kind::Prize:
            body["kind"] = wire::kAwardPrize;
            break;
        case CoinReward::Kind::Share:
            body["kind"] = wire::kAwardShare;
            break;
    }
    wallet_.post("award", body, replyTo(std::move(answer)));
}

void WalletCurrencyService::creditPurchase(const OwnedPurchase& purchase, Answer answer) {
    // Only the receipt and its signature are sent; the item id and purchase token stay behind.
    wallet_.post("purchase", {{"receipt", purchase.receipt}, {"signature", purchase.signature}},
                 replyTo(std::move(answer)));
}

}  // namespace veltrino::app
