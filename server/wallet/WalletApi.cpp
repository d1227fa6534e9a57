/*
 * Serves the wallet's HTTP calls: the route finds the session's account, answer picks the call
 * from method and path, and refusals from the wallet or the purchase check become error replies.
 */
#include "server/wallet/WalletApi.h"

#include "protocol/gateway/WireNames.h"
#include "server/http/ApiJson.h"
#include "server/wallet/PurchaseCredit.h"
#include "server/wallet/Wallet.h"

namespace veltrino::server {

namespace {

// 409 is for requests that clash with the wallet's present state, 403 for receipts that are not
// accepted. The switch has no default, so a compiler can warn when a new kind is not handled.
unsigned statusOf(WalletRefusal::Kind kind) {
    switch (kind) {
        case WalletRefusal::Kind::BalanceTooLow:
        case WalletRefusal::Kind::KeyReused:
            return 409;
        case WalletRefusal::Kind::BadReceipt:
            return 403;
        case WalletRefusal::Kind::BadRequest:
            break;
    }
    return 400;
}

ApiReply balanceReply(std::int64_t balance) { return jsonReply(200, {{"balance", balance}}); }

ApiReply answer(const ApiRequest& request, std::int64_t uid, Wallet& wallet, PurchaseCredit& purchases) {
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    // Relies on the path starting with kWalletPath; substr throws if the path is shorter than
    // that.
    const std::string_view call = std::string_view(request.path).substr(wire::kWalletPath.size());
    if (call == "balance" && get) return balanceReply(wallet.balance(uid));
    if (call == "spend" && post) {
        const auto body = objectBody(request);
        return balanceReply(wallet.spend(uid, integerField(body, "amount"), textField(body, "key")));
    }
    if (call == "award" && post) {
        const auto body = objectBody(request);
        return balanceReply(wallet.award(uid, integerField(body, "amount"), textField(body, "key")));
    }
    if (call == "purchase" && post) {
        const auto body = objectBody(request);
        const auto credited = purchases.credit(uid, textField(body, "receipt"), textField(body, "signature"));
        return jsonReply(200, {{"balance", credited.balance}, {"coins", credited.coins}});
    }
    // A known call with the wrong method, such as GET on spend, ends here too.
    return errorReply(404, "no such wallet call: " + request.method + " " + request.path);
}

}  // namespace

ApiRoute walletRoute(Wallet& wallet, PurchaseCredit& purchases, SessionManager& sessions) {
    // The handler keeps references, so the wallet, the purchase check and the sessions must
    // outlive the route.
    return ApiRoute{std::string(wire::kWalletPath),
                    [&wallet, &purchases, &sessions](const ApiRequest& request) {
                        return forSession(request, sessions, [&](std::int64_t uid) {
                            try {
                                // The uid comes from the session and not from the body, so a
                                // request can't name another account.
                                return answer(request, uid, wallet, purchases);
                            } catch (const WalletRefusal& refused) {
                                return errorReply(statusOf(refused.kind()), refused.what());
                            }
                        });
                    }};
}

}  // namespace veltrino::server
