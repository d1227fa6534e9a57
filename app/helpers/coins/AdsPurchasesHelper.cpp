/*
 * Carries a player's coins between the game and the wired currency, ad and billing services. use()
 * must supply those services before init() connects them for the stored user. Balance reads,
 * spends, rewards and pack credits share one queue, and each successful answer refreshes the
 * balance cached in curTapPoints. Bought packs follow a second chain, which loads the inventory,
 * records a pending credit, consumes the purchase and then queues its credit. Service callbacks
 * are wrapped by bound(), so they do nothing once the helper is gone.
 */
#include "app/helpers/coins/AdsPurchasesHelper.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/CoinPacks.h"
#include "app/helpers/coins/PendingPackCredits.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/platform/AlertDialogs.h"
#include "engine/core/Trace.h"
#include "engine/time/TimerQueue.h"
#include "protocol/gateway/WireNames.h"

namespace veltrino::app {

namespace {

// The uid may be stored as a number or as text; either way the services get a string.
std::string userIdOf(const ProfileStore& store) {
    if (const auto uid = store.integer(profile_keys::uid)) return std::to_string(*uid);
    return store.text(profile_keys::uid);
}

}  // namespace

// Built afresh on each call with the uid stored at that moment, so no user id is kept from before
// a sign-in. Needs the wiring to be set.
PendingPackCredits AdsPurchasesHelper::pendingCredits() const {
    return PendingPackCredits(wiring_->store, userIdOf(wiring_->store));
}

template <class Handler>
auto AdsPurchasesHelper::bound(Handler handler) {
    // The handlers capture a bare this, so the weak pointer is what tells them whether the helper
    // still exists: self_ is released with it, and a late answer is then dropped.
    return [alive = std::weak_ptr<AdsPurchasesHelper*>(self_),
            handler = std::move(handler)](const auto&... args) {
        if (alive.lock()) handler(args...);
    };
}

AdsPurchasesHelper& AdsPurchasesHelper::getInstance() {
    static AdsPurchasesHelper instance{FromGetInstance{}};
    return instance;
}

AdsPurchasesHelper::AdsPurchasesHelper(FromGetInstance /*unused*/)
    : self_(std::make_shared<AdsPurchasesHelper*>(this)) {}

AdsPurchasesHelper::AdsPurchasesHelper() : AdsPurchasesHelper(FromGetInstance{}) {
    engine::trace("AdsPurchasesHelper: constructed directly; use AdsPurchasesHelper::getInstance()");
}

AdsPurchasesHelper::~AdsPurchasesHelper() = default;

void AdsPurchasesHelper::use(AdsPurchasesWiring wiring) {
    // Checked here because spendCoins() calls newRequestKey without testing it. The throw comes
    // before the assignment, so a rejected wiring leaves the earlier one in place.
    if (!wiring.newRequestKey)
        throw std::invalid_argument("AdsPurchasesHelper: the wiring has no request keys");
    wiring_ = std::make_unique<AdsPurchasesWiring>(std::move(wiring));
}

// Can run again, for instance after another sign-in: the user ids are set anew, while an ad
// already loaded and billing already running are left as they are.
void AdsPurchasesHelper::init() {
    if (!wiring_ || wiring_->exhibitionMode) return;
    const std::string userId = userIdOf(wiring_->store);
    // A cached balance is the previous player's after a sign-in as someone else.
    if (connected_ && userId != userId_) curTapPoints = 0;
    userId_ = userId;
    wiring_->currency.connect(wiring_->currencyAppId, wiring_->currencySecretKey);
    wiring_->currency.setUserId(userId);
    wiring_->ads.setUserId(userId);
    connected_ = true;
    loadAd();
    startBilling();
    // Credits recorded earlier but never settled go back into the wallet queue at each start.
    for (const OwnedPurchase& pending : pendingCredits().all()) credit(pending);
}

// A cached 0 counts as not known, so a player with no coins causes a request each time. With a
// cached balance the callback runs before this returns; when not connected or when the request
// fails, it is not called at all.
void AdsPurchasesHelper::getUserCoins(const CoinsCallback& userCoinsCallBack, bool clear) {
    if (clear) curTapPoints = 0;
    if (curTapPoints != 0) {
        userCoinsCallBack(curTapPoints);
        return;
    }
    if (!connected()) return;
    inTurn([this, userCoinsCallBack](const Done& done) {
        wiring_->currency.getBalance(bound([this, userCoinsCallBack, done](const CurrencyReply& reply) {
            if (reply.ok()) {
                curTapPoints = reply.balance;
                userCoinsCallBack(reply.balance);
            }
            done();
        }));
    });
}

// One wallet request at a time: answers then come in the order the requests were made, so the
// cached balance is never overwritten by an older one.
void AdsPurchasesHelper::inTurn(std::function<void(const Done&)> request) {
    // A request must call its done exactly once on every path: without it the queue stops for
    // good, and a second call would let two requests run together.
    walletQueue_.push_back(std::move(request));
    if (!walletBusy_) runNextInTurn();
}

void AdsPurchasesHelper::runNextInTurn() {
    walletBusy_ = !walletQueue_.empty();
    if (!walletBusy_) return;
    // Taken off the queue before it runs, because a request that finishes at once calls done and
    // re-enters this method, which must then find the next request at the front.
    auto request = std::move(walletQueue_.front());
    walletQueue_.pop_front();
    request([this] { runNextInTurn(); });
}

void AdsPurchasesHelper::spendCoins(std::int64_t amount, const CoinsCallback& successCallback,
                                    const SpendFailed& failCallback) {
    if (!connected()) return;
    // The key is made once, when the spend is queued, and travels with it through every retry.
    inTurn([this, amount, key = wiring_->newRequestKey(), successCallback, failCallback](const Done& done) {
        trySpend(amount, key, 1, successCallback, failCallback, done);
    });
}

// Every try carries the same key, so a spend whose answer was lost is not taken twice.
void AdsPurchasesHelper::trySpend(std::int64_t amount, const std::string& key, int tryNumber,
                                  const CoinsCallback& success, const SpendFailed& fail, const Done& done) {
    // done is held back until the spend has succeeded or been given up, so later wallet requests
    // wait through the retries too.
    wiring_->currency.spend(
        amount, key, bound([this, amount, key, tryNumber, success, fail, done](const CurrencyReply& reply) {
            if (reply.ok()) {
                curTapPoints = reply.balance;
                done();
                success(reply.balance);
                return;
            }
            // Too low a balance is a final answer, so it is reported at once instead of being
            // tried again.
            if (reply.reason == wire::kBalanceTooLow) {
                done();
                fail(SpendFailure::BalanceTooLow);
                return;
            }
            if (tryNumber >= spendTries) {
                engine::trace("spend failed " + std::to_string(tryNumber) + " times: " + reply.reason);
                done();
                fail(SpendFailure::Unreachable);
                return;
            }
            // The wait doubles after each failed try: with a first wait of w, try 1 is followed by
            // w, try 2 by 2w and try 3 by 4w, as far as spendTries allows. The first attempt
            // counts as one of the tries.
            const double wait = firstSpendRetrySeconds * std::pow(2.0, tryNumber - 1);
            wiring_->timers.start(wait, bound([this, amount, key, tryNumber, success, fail, done] {
                                      trySpend(amount, key, tryNumber + 1, success, fail, done);
                                  }));
        }));
}

void AdsPurchasesHelper::addCoins(const CoinsCallback& successCallback, const CoinReward& reward) {
    if (!connected()) return;
    inTurn([this, reward, successCallback](const Done& done) {
        wiring_->currency.award(reward, bound([this, successCallback, done](const CurrencyReply& reply) {
                                    done();
                                    if (!reply.ok()) return;  // a lost reward is not sent again
                                    curTapPoints = reply.balance;
                                    successCallback(reply.balance);
                                }));
    });
}

void AdsPurchasesHelper::loadAd() {
    if (adLoading_ || adReady_) return;
    adLoading_ = true;
    wiring_->ads.loadFullscreenAd(bound([this](bool ready) {
        // A failed load leaves both flags false, so the next call to loadAd() asks again.
        adLoading_ = false;
        adReady_ = ready;
    }));
}

void AdsPurchasesHelper::showFullscreenAd() {
    if (!connected()) return;
    if (adReady_) {
        // Cleared before loadAd() below, which would otherwise take the shown ad for one still
        // waiting and load nothing. When no ad is ready, this call shows none and just makes sure
        // one is loading.
        adReady_ = false;
        wiring_->ads.showFullscreenAd();
    }
    loadAd();
}

void AdsPurchasesHelper::showOffers() {
    if (!connected()) return;
    wiring_->ads.showOfferWall(bound([this] {
        // The cached balance is read before getUserCoins() clears it and asks the wallet. With 120
        // before and 150 after, the coins screen is given 150; with 120 both times it is not
        // called.
        const std::int64_t before = curTapPoints;
        getUserCoins(bound([this, before](std::int64_t coins) {
                         if (coins > before && updateCoinsScreenFunction) updateCoinsScreenFunction(coins);
                     }),
                     true);
    }));
}

void AdsPurchasesHelper::startBilling() {
    BillingService& billing = wiring_->billing;
    if (wiring_->platform.isIos() || !billing.isSupported()) return;
    billing.create();  // refused when access exists already, which is just as good
    // Billing that already runs is not started twice when init() is called again.
    if (billing.isRunning()) return;
    billing.start(wiring_->billingPublicKey, bound([this](bool ready) {
                      billingReady_ = ready;
                      // Purchases paid for but not consumed in an earlier run are consumed now.
                      if (ready) reloadInventory();
                  }));
}

void AdsPurchasesHelper::buyCoinPack(const std::string& productId) {
    if (!wiring_ || wiring_->platform.isIos() || !billingReady_) return;
    wiring_->billing.purchase(productId, bound([this](const BillingService::Result& result) {
                                  if (result.ok) {
                                      // Nothing is credited here: the new purchase is picked up
                                      // from the inventory, the same way as one left over from an
                                      // earlier run.
                                      reloadInventory();
                                  } else {
                                      wiring_->dialogs.toast("Purchase failed.");
                                  }
                              }));
}

// One purchase at a time goes through inventory, consume and credit; a reload asked for meanwhile
// runs when the step ends.
void AdsPurchasesHelper::reloadInventory() {
    if (!wiring_ || !billingReady_) return;
    if (chainBusy_) {
        reloadWanted_ = true;
        return;
    }
    chainBusy_ = true;
    wiring_->billing.loadInventory(
        bound([this](const BillingService::Result& result, const std::vector<OwnedPurchase>& owned) {
            onInventory(result, owned);
        }));
}

void AdsPurchasesHelper::onInventory(const BillingService::Result& result,
                                     const std::vector<OwnedPurchase>& owned) {
    if (!result.ok || owned.empty()) {
        endChainStep();
        return;
    }
    const OwnedPurchase& first = owned.front();
    // Recorded before the consume, since a consumed purchase is no longer listed as owned; if the
    // game stopped between consume and credit, this record would be the one trace of what is due.
    pendingCredits().add(first);
    wiring_->billing.consume(
        first, bound([this](const BillingService::Result& consumed, const OwnedPurchase& purchase) {
            onConsumed(consumed, purchase);
        }));
}

void AdsPurchasesHelper::onConsumed(const BillingService::Result& result, const OwnedPurchase& purchase) {
    // A failed consume keeps its pending credit: the purchase may be consumed all the same, and
    // if it is still owned the next inventory load consumes it and the credit counts once.
    if (!result.ok) {
        endChainStep();
        return;
    }
    reloadWanted_ = false;
    // Must be false before the reload, which would otherwise only note that it is wanted. That
    // reload also serves any asked for meanwhile. Owning A and B, the chain consumes A, reloads,
    // consumes B, reloads, finds nothing and ends.
    chainBusy_ = false;
    reloadInventory();
    if (const auto pack = coinPackFor(purchase.itemId)) {
        wiring_->analytics.trackPurchase(purchase.purchaseToken, pack->price, "Android", purchase.itemId);
    }
    credit(purchase);
}

// Ends the chain after a failure or an empty inventory. It goes round again only if a reload was
// asked for meanwhile, so a failing store is not called in a loop.
void AdsPurchasesHelper::endChainStep() {
    chainBusy_ = false;
    if (!reloadWanted_) return;
    reloadWanted_ = false;
    reloadInventory();
}

void AdsPurchasesHelper::credit(const OwnedPurchase& purchase) {
    if (!coinPackFor(purchase.itemId)) {
        engine::trace("consumed " + purchase.itemId + ", which is no coin pack: nothing credited");
        // Dropped from the pending credits, or it would come back at every start with nothing to
        // credit.
        pendingCredits().remove(purchase.purchaseToken);
        return;
    }
    inTurn([this, purchase](const Done& done) {
        wiring_->currency.creditPurchase(
            purchase, bound([this, token = purchase.purchaseToken, done](const CurrencyReply& reply) {
                // Called first, whatever the answer, so a failed credit does not hold up the
                // wallet requests behind it.
                done();
                // Refused means it never will be credited (a receipt that does not verify); a
                // failure stays pending for the next start.
                if (reply.status == CurrencyReply::Status::Failed) return;
                pendingCredits().remove(token);
                if (!reply.ok()) {
                    engine::trace("the wallet refused a purchase: " + reply.reason);
                    return;
                }
                curTapPoints = reply.balance;
                if (updateCoinsScreenFunction) updateCoinsScreenFunction(reply.balance);
            }));
    });
}

}  // namespace veltrino::app
