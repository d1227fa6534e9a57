/*
 * Imitates a store's billing in memory. Each asynchronous call is noted in `calls` and queued with
 * a lambda, which later receives an Outcome and then changes `owned` and reports back. Whether the
 * store changed and whether the app hears of it are separate: a request can take effect and still
 * be reported as failed, or get no answer at all. This lets a test leave purchases for the app to
 * recover.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/platform/BillingService.h"
#include "tests/support/fakes/FakeRequestQueue.h"

namespace veltrino::support {

// A store that sells anything: a settled purchase becomes an owned purchase with the token
// "token-N" and the receipt signed as "signed:" + receipt. Owned purchases stay until consumed, so
// one fake outlives an app that is made again (a restart). Requests wait in `requests`.
class FakeBillingService final : public app::BillingService {
public:
    bool supported = true;
    bool running = false;
    int creations = 0;
    std::string startedWithKey;
    std::vector<app::OwnedPurchase> owned;
    std::vector<std::string> calls;  // "purchase 250_coin_pack", "inventory", "consume token-1"
    FakeRequestQueue requests;

    // A purchase paid in an earlier run and never consumed.
    void own(const std::string& itemId) { owned.push_back(purchaseOf(itemId)); }

    [[nodiscard]] bool isSupported() const override { return supported; }
    // True only for the first call, so an app made again over the same fake gets false.
    bool create() override { return ++creations == 1; }
    [[nodiscard]] bool isRunning() const override { return running; }
    void start(const std::string& publicKey, std::function<void(bool)> ready) override {
        startedWithKey = publicKey;
        // Running is true at once, before `ready` has reported, and stays so even if `ready` then
        // gets false.
        running = true;
        calls.emplace_back("start");
        requests.push("start", [this, ready](Outcome outcome) {
            if (outcome != Outcome::Lose) ready(outcome == Outcome::Answer && supported);
        });
    }

    void purchase(const std::string& itemId, std::function<void(const Result&)> done) override {
        calls.push_back("purchase " + itemId);
        requests.push(calls.back(), [this, itemId, done](Outcome outcome) {
            if (outcome == Outcome::Fail) return done(Result{false, "user cancelled"});
            // From here on the item is owned whatever the app is told; Lose calls nothing back.
            owned.push_back(purchaseOf(itemId));
            if (outcome == Outcome::Answer) done(Result{true, {}});
            if (outcome == Outcome::FailAfterApplying) done(Result{false, "connection lost"});
        });
    }

    void loadInventory(
        std::function<void(const Result&, const std::vector<app::OwnedPurchase>&)> done) override {
        calls.emplace_back("inventory");
        requests.push("inventory", [this, done](Outcome outcome) {
            // `owned` is read when the request is settled, so purchases settled in the meantime
            // are included.
            if (outcome == Outcome::Answer) return done(Result{true, {}}, owned);
            if (outcome != Outcome::Lose) done(Result{false, "service unavailable"}, {});
        });
    }

    void consume(const app::OwnedPurchase& purchase,
                 std::function<void(const Result&, const app::OwnedPurchase&)> done) override {
        calls.push_back("consume " + purchase.purchaseToken);
        requests.push(calls.back(), [this, purchase, done](Outcome outcome) {
            // Looked up on settling, so a second consume of the same purchase reports "not owned".
            const auto it = std::find(owned.begin(), owned.end(), purchase);
            if (outcome == Outcome::Fail || it == owned.end())
                return done(Result{false, "not owned"}, purchase);
            owned.erase(it);
            if (outcome == Outcome::Answer) done(Result{true, {}}, purchase);
            if (outcome == Outcome::FailAfterApplying) done(Result{false, "connection lost"}, purchase);
        });
    }

private:
    app::OwnedPurchase purchaseOf(const std::string& itemId) {
        // Numbers start at 1 and are shared by own() and purchase(): a first 250_coin_pack gets
        // token-1 and the receipt "250_coin_pack#token-1".
        const std::string token = "token-" + std::to_string(++sold_);
        const std::string receipt = itemId + "#" + token;
        return {itemId, token, receipt, "signed:" + receipt};
    }

    int sold_ = 0;
};

}  // namespace veltrino::support
