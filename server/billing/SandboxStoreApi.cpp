/*
 * Answers the sandbox store's HTTP calls with JSON. The route's handler goes through forSession,
 * which supplies the account id, and answer then picks the store call from the rest of the path
 * and the method. Purchases are returned in the one shape purchaseJson gives them, and a refused
 * product id becomes a 400 reply.
 */
#include "server/billing/SandboxStoreApi.h"

#include "protocol/gateway/WireNames.h"
#include "server/billing/SandboxStore.h"
#include "server/http/ApiJson.h"

namespace veltrino::server {

namespace {

nlohmann::json purchaseJson(const SandboxPurchase& purchase) {
    return {{"productId", purchase.productId},
            {"purchaseToken", purchase.purchaseToken},
            {"receipt", purchase.receipt},
            {"signature", purchase.signature}};
}

ApiReply answer(const ApiRequest& request, std::int64_t uid, SandboxStore& store) {
    // The path must start with the route's prefix: "/sandbox-store/purchase" leaves "purchase". A
    // path shorter than the prefix would make substr throw.
    const std::string_view call = std::string_view(request.path).substr(wire::kSandboxStorePath.size());
    // A known call with the wrong method matches none of the branches and ends in the 404 at the
    // bottom.
    if (call == "purchase" && request.method == "POST")
        return jsonReply(200, purchaseJson(store.purchase(uid, textField(objectBody(request), "productId"))));
    if (call == "inventory" && request.method == "GET") {
        // Made an array from the start, so an account that owns nothing gets [] and not null.
        auto owned = nlohmann::json::array();
        for (const auto& purchase : store.inventory(uid)) owned.push_back(purchaseJson(purchase));
        return jsonReply(200, {{"purchases", owned}});
    }
    if (call == "consume" && request.method == "POST") {
        // The account comes from the session and not from the body, so another account's token
        // gets the same 404 as an unknown one.
        const auto consumed = store.consume(uid, textField(objectBody(request), "purchaseToken"));
        if (!consumed) return errorReply(404, "no such purchase is owned");
        return jsonReply(200, purchaseJson(*consumed));
    }
    return errorReply(404, "no such store call: " + request.method + " " + request.path);
}

}  // namespace

ApiRoute sandboxStoreRoute(SandboxStore& store, SessionManager& sessions) {
    // Both are captured by reference and must outlive the returned route.
    return ApiRoute{std::string(wire::kSandboxStorePath), [&store, &sessions](const ApiRequest& request) {
                        return forSession(request, sessions, [&](std::int64_t uid) {
                            try {
                                return answer(request, uid, store);
                            } catch (const SandboxStore::BadProduct& bad) {
                                return errorReply(400, bad.what());
                            }
                        });
                    }};
}

}  // namespace veltrino::server
