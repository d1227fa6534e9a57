/*
 * Plays a platform store against the sandbox routes of the game service. A purchase first goes
 * through a dialog, and only the Buy button leads to a request; inventory and consume go straight
 * to the store client. Each JsonAnswer is turned into a Result for the caller's callback. Nothing
 * here keeps a list of purchases: the store is asked each time.
 */
#include "program/services/SandboxBillingService.h"

#include <array>
#include <cstdio>
#include <utility>

#include "app/helpers/coins/CoinPacks.h"
#include "app/platform/AlertDialogs.h"
#include "engine/time/TimerQueue.h"

namespace veltrino::app {

namespace {

// Refused and Failed both come out as no success; only the reason still tells them apart.
BillingService::Result resultOf(const JsonAnswer& answer) {
    return {answer.kind == JsonAnswer::Kind::Ok, answer.reason};
}

// A missing field and one that is not a string both read as empty, so odd answers do not throw
// here.
std::string textIn(const nlohmann::json& object, const char* name) {
    const auto field = object.find(name);
    return field != object.end() && field->is_string() ? field->get<std::string>() : std::string();
}

// The product id and token are required; an empty receipt or signature is let through.
std::optional<OwnedPurchase> purchaseIn(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    OwnedPurchase purchase{textIn(json, "productId"), textIn(json, "purchaseToken"), textIn(json, "receipt"),
                           textIn(json, "signature")};
    if (purchase.itemId.empty() || purchase.purchaseToken.empty()) return std::nullopt;
    return purchase;
}

// What the sheet says of the product: the pack's coins and price, or the bare id of one the game does
// not know.
std::string sheetText(const std::string& itemId) {
    const auto pack = coinPackFor(itemId);
    if (!pack) return "<b>" + itemId + "</b>";
    std::array<char, 32> price{};
    // Two decimals at all times: 4.5 becomes "$4.50".
    std::snprintf(price.data(), price.size(), "$%.2f", pack->price);
    return "<b>" + std::to_string(pack->coins) + " coins</b><br/>" + price.data() +
           "<br/>A trial purchase: nothing is charged.";
}

}  // namespace

SandboxBillingService::SandboxBillingService(HttpClient& http, std::string storeUrl,
                                             std::function<std::string()> sessionToken,
                                             engine::TimerQueue& timers, AlertDialogs& dialogs)
    : store_(http, std::move(storeUrl), std::move(sessionToken)), timers_(timers), dialogs_(dialogs) {}

// True on the first call only; later calls return false and change nothing.
bool SandboxBillingService::create() { return !std::exchange(created_, true); }

void SandboxBillingService::start(const std::string& /*publicKey*/, std::function<void(bool ready)> ready) {
    // Set before ready is called, so isRunning() is already true inside that callback. The timer
    // keeps ready from running inside start itself.
    running_ = true;
    timers_.start(0, [ready = std::move(ready)] { ready(true); });
}

void SandboxBillingService::purchase(const std::string& itemId, std::function<void(const Result&)> done) {
    // The order of the buttons matters: Buy is index 1, and Cancel (0) or a dismissal counts as
    // cancelled below.
    dialogs_.alert(sheetText(itemId), kSheetTitle, {kCancel, kBuy}, true,
                   [this, alive = std::weak_ptr<char>(alive_), itemId, done = std::move(done)](int button) {
                       // The dialog can outlive this service; store_ is then gone, so the answer
                       // is dropped and done is not called.
                       if (alive.expired()) return;
                       if (button != 1) return done(Result{false, kCancelled});
                       store_.post("purchase", {{"productId", itemId}},
                                   [done](const JsonAnswer& answer) { done(resultOf(answer)); });
                   });
}

void SandboxBillingService::loadInventory(
    std::function<void(const Result&, const std::vector<OwnedPurchase>&)> done) {
    store_.get("inventory", [done = std::move(done)](const JsonAnswer& answer) {
        std::vector<OwnedPurchase> owned;
        const auto list = answer.body.find("purchases");
        // An Ok answer without a purchases array is reported as a failure, so it is not mistaken
        // for an empty inventory. On a null body find gives end(), so it may run before the kind
        // is checked.
        if (answer.kind == JsonAnswer::Kind::Ok && (list == answer.body.end() || !list->is_array()))
            return done(Result{false, "the store answered without purchases"}, owned);
        if (answer.kind == JsonAnswer::Kind::Ok) {
            for (const auto& item : *list) {
                // An unreadable entry is skipped and the rest of the list still counts.
                if (auto purchase = purchaseIn(item)) owned.push_back(std::move(*purchase));
            }
        }
        done(resultOf(answer), owned);
    });
}

void SandboxBillingService::consume(const OwnedPurchase& purchase,
                                    std::function<void(const Result&, const OwnedPurchase&)> done) {
    // The purchase is copied into the callback, so done gets it back even if the caller's own is
    // gone.
    store_.post(
        "consume", {{"purchaseToken", purchase.purchaseToken}},
        [purchase, done = std::move(done)](const JsonAnswer& answer) { done(resultOf(answer), purchase); });
}

}  // namespace veltrino::app
