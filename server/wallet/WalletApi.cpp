/*
 * Maps the HTTP calls under the wallet path onto the wallet and turns the outcome into JSON. The
 * handler first has the session resolved to an account id, so no call takes the account from the
 * body. It then picks the call by the rest of the path and the method, reads the body's fields and
 * replies with the resulting balance. A WalletRefusal thrown on the way becomes an error reply
 * here, while other exceptions pass on to forSession.
 */
#include "server/wallet/WalletApi.h"

#include "protocol/gateway/WireNames.h"
#include "server/http/ApiJson.h"
#include "server/wallet/GameAwards.h"
#include "server/wallet/PurchaseCredit.h"
#include "server/wallet/Wallet.h"

namespace veltrino::server {

namespace {

// Conflicts with the account's present state give 409, claims that were not proven give 403. There
// is no default label, so a compiler can warn about a kind that is added but not listed; it would
// answer 400.
unsigned statusOf(WalletRefusal::Kind kind) {
    switch (kind) {
        case WalletRefusal::Kind::BalanceTooLow:
        case WalletRefusal::Kind::KeyReused:
            return 409;
        case WalletRefusal::Kind::BadReceipt:
        case WalletRefusal::Kind::NotEarned:
            return 403;
        case WalletRefusal::Kind::BadRequest:
            break;
    }
    return 400;
}

ApiReply balanceReply(std::int64_t balance) { return jsonReply(200, {{"balance", balance}}); }

// The client names the event; the amount is the rules'.
GameEvent gameEventOf(const nlohmann::json& body) {
    GameEvent event;
    event.gameId = integerField(body, "game");
    const auto kind = gameEventKind(textField(body, "kind"));
    if (!kind) throw ApiBadRequest(R"("kind" must be "stage", "prize" or "share")");
    event.kind = *kind;
    // Read only for a stage event, so a prize or share body may leave the field out.
    if (event.kind == GameEvent::Kind::Stage) event.stage = integerField(body, "stage");
    return event;
}

ApiReply answer(const ApiRequest& request, std::int64_t uid, const WalletParts& parts) {
    Wallet& wallet = parts.wallet;
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    // The path must be at least as long as the prefix, or substr throws; "/wallet/spend" leaves
    // "spend".
    const std::string_view call = std::string_view(request.path).substr(wire::kWalletPath.size());
    if (call == "balance" && get) return balanceReply(wallet.balance(uid));
    if (call == "spend" && post) {
        const auto body = objectBody(request);
        return balanceReply(wallet.spend(uid, integerField(body, "amount"), textField(body, "key")));
    }
    if (call == "award" && post) {
        const auto body = objectBody(request);
        return balanceReply(wallet.award(gameAward(parts.store, uid, gameEventOf(body))));
    }
    if (call == "purchase" && post) {
        const auto body = objectBody(request);
        const auto credited =
            parts.purchases.credit(uid, textField(body, "receipt"), textField(body, "signature"));
        return jsonReply(200, {{"balance", credited.balance}, {"coins", credited.coins}});
    }
    // A known call with the wrong method, such as GET on spend, also ends here and gets 404.
    return errorReply(404, "no such wallet call: " + request.method + " " + request.path);
}

}  // namespace

ApiRoute walletRoute(WalletParts parts) {
    // The copy of parts holds references, so the wallet, purchases, sessions and store must
    // outlive the route.
    return ApiRoute{std::string(wire::kWalletPath), [parts](const ApiRequest& request) {
                        return forSession(request, parts.sessions, [&](std::int64_t uid) {
                            try {
                                return answer(request, uid, parts);
                            } catch (const WalletRefusal& refused) {
                                return errorReply(statusOf(refused.kind()), refused.what());
                            }
                        });
                    }};
}

}  // namespace veltrino::server
