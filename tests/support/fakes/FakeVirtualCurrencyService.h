#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/helpers/coins/CoinPacks.h"
#include "app/platform/VirtualCurrencyService.h"
#include "tests/support/fakes/FakeRequestQueue.h"

namespace veltrino::support {

// A virtual-currency service that stands for a wallet: it keeps a balance, applies each request
// key (and each award's event) once and refuses a spend above the balance with "Balance too low". A pack is
// credited only for a receipt signed the way FakeBillingService signs. Requests wait in `requests`.
class FakeVirtualCurrencyService final : public app::VirtualCurrencyService {
public:
    std::int64_t balance = 0;
    std::vector<std::string> calls;  // every request, in order ("spend 2", "award prize 17"...)
    std::string connectedAppId;
    std::string userId;
    FakeRequestQueue requests;
    std::string failureReason = "network unreachable";

    void connect(const std::string& appId, const std::string& /*secretKey*/) override {
        connectedAppId = appId;
    }
    void setUserId(const std::string& id) override { userId = id; }

    void getBalance(Answer answer) override {
        track(
            "balance",
            [this] {
                return app::CurrencyReply{app::CurrencyReply::Status::Ok, balance, {}};
            },
            std::move(answer));
    }
    void spend(std::int64_t amount, const std::string& requestKey, Answer answer) override {
        track(
            "spend " + std::to_string(amount),
            [this, amount, requestKey] { return change(-amount, requestKey); }, std::move(answer));
    }
    // One coin per event, once, as the wallet decides for the game's own events.
    void award(const app::CoinReward& reward, Answer answer) override {
        const std::string name = "award " + described(reward);
        track(
            name, [this, name] { return change(1, name); }, std::move(answer));
    }

    // "prize 17", "share 17", "stage 17 2": the event and its game (and stage).
    static std::string described(const app::CoinReward& reward) {
        const std::string game = std::to_string(reward.gameId);
        switch (reward.kind) {
            case app::CoinReward::Kind::StageAdvance:
                return "stage " + game + " " + std::to_string(reward.stage);
            case app::CoinReward::Kind::Prize:
                return "prize " + game;
            case app::CoinReward::Kind::Share:
                break;
        }
        return "share " + game;
    }
    void creditPurchase(const app::OwnedPurchase& purchase, Answer answer) override {
        track(
            "credit " + purchase.purchaseToken,
            [this, purchase] {
                const auto pack = app::coinPackFor(purchase.itemId);
                if (!pack || purchase.signature != "signed:" + purchase.receipt)
                    return app::CurrencyReply{app::CurrencyReply::Status::Refused, 0,
                                              "receipt does not verify"};
                return change(pack->coins, "purchase:" + purchase.purchaseToken);
            },
            std::move(answer));
    }

private:
    template <class Apply>
    void track(const std::string& name, Apply apply, Answer answer) {
        calls.push_back(name);
        requests.push(name, [this, apply, answer](Outcome outcome) {
            // Fail is the one outcome that skips apply(). With Lose and FailAfterApplying the
            // wallet does change, though the caller hears nothing or hears a failure.
            const app::CurrencyReply reply =
                outcome == Outcome::Fail ? app::CurrencyReply{app::CurrencyReply::Status::Failed, 0, {}}
                                         : apply();
            if (outcome == Outcome::Answer) answer(reply);
            if (outcome == Outcome::Fail || outcome == Outcome::FailAfterApplying)
                answer(app::CurrencyReply{app::CurrencyReply::Status::Failed, 0, failureReason});
        });
    }

    app::CurrencyReply change(std::int64_t amount, const std::string& key) {
        // The key is checked before the balance so that a resend succeeds even when the coins are
        // already gone. With balance 5, a spend of 3 settled as FailAfterApplying leaves 2; the
        // resend with the same key gets Ok and 2, where the balance check would have refused it,
        // as 2 - 3 is below 0.
        if (applied_.contains(key)) return {app::CurrencyReply::Status::Ok, balance, {}};
        if (balance + amount < 0) return {app::CurrencyReply::Status::Refused, 0, "Balance too low"};
        // A refused request never gets here, so its key stays unused and can succeed later once
        // the balance is high enough.
        applied_.insert(key);
        balance += amount;
        return {app::CurrencyReply::Status::Ok, balance, {}};
    }

    std::set<std::string> applied_;
};

}  // namespace veltrino::support
