#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/helpers/coins/PendingPackCredits.h"
#include "app/platform/AdNetwork.h"
#include "app/platform/BillingService.h"
#include "app/platform/VirtualCurrencyService.h"
#include "engine/platform/Platform.h"

namespace veltrino::engine {
class TimerQueue;
}  // namespace veltrino::engine

namespace veltrino::app {

class AlertDialogs;
class AnalyticsHelper;
class ProfileStore;

// What the helper works through, set once at start-up (fakes in tests).
struct AdsPurchasesWiring {
    VirtualCurrencyService& currency;
    AdNetwork& ads;
    BillingService& billing;
    ProfileStore& store;
    AlertDialogs& dialogs;
    engine::TimerQueue& timers;
    AnalyticsHelper& analytics;
    engine::Platform platform;
    // This platform's virtual-currency app id (also the currency id of ads and offers) and key.
    std::string currencyAppId;
    std::string currencySecretKey;
    std::string billingPublicKey;
    bool exhibitionMode = false;
    // A fresh request key per spend, never one an earlier run of the account sent: the service
    // answers a key it has seen with that spend's stored reply.
    std::function<std::string()> newRequestKey;
};

// The one way to the player's bonus coins, ads, the offer wall and coin packs. It keeps only the
// last balance the service reported; the service holds the coins.
class AdsPurchasesHelper {
public:
    using CoinsCallback = std::function<void(std::int64_t coins)>;
    // Why a spend took nothing: the service refused it for a short balance, or no try reached it.
    enum class SpendFailure { BalanceTooLow, Unreachable };
    using SpendFailed = std::function<void(SpendFailure why)>;

    // Tries of one spend that fails for another reason than a short balance, the first included,
    // and the wait before the second; each later wait doubles.
    static constexpr int spendTries = 4;
    static constexpr double firstSpendRetrySeconds = 0.5;

    static AdsPurchasesHelper& getInstance();

    // Only getInstance() should make one; any other construction is noted in the debug trace.
    AdsPurchasesHelper();
    ~AdsPurchasesHelper();
    AdsPurchasesHelper(const AdsPurchasesHelper&) = delete;
    AdsPurchasesHelper& operator=(const AdsPurchasesHelper&) = delete;

    void use(AdsPurchasesWiring wiring);

    // Connects for the signed-in player (the profile's uid); again after a later sign-in. Billing
    // is started once. Coins of purchases consumed but never confirmed are asked for again. A
    // full-screen ad is fetched ahead, so that one is at hand when it is wanted.
    void init();

    // A cached balance other than 0 at once; otherwise the service's (never called on a failure).
    void getUserCoins(const CoinsCallback& userCoinsCallBack, bool clear = false);
    // A failure that is not a short balance is sent again, with the same key, a few times.
    void spendCoins(std::int64_t amount, const CoinsCallback& successCallback,
                    const SpendFailed& failCallback);
    // Asks for the coin of a game event; the service decides whether it was earned and how much.
    void addCoins(const CoinsCallback& successCallback, const CoinReward& reward);

    // Shows the ad fetched ahead and fetches the next; with none at hand (a slow or failed fetch)
    // nothing is shown, and nothing waits for one.
    void showFullscreenAd();
    // The offer wall; once the player leaves it the balance is read afresh, and coins the network
    // credited meanwhile arrive as bought coins do (updateCoinsScreenFunction).
    void showOffers();
    void buyCoinPack(const std::string& productId);
    void reloadInventory();

    // The last balance the service reported; 0 also while none is known. Sign-out sets it to 0.
    std::int64_t curTapPoints = 0;
    // Set by the coins screen while it is shown, cleared when it goes: bought coins arrive here.
    CoinsCallback updateCoinsScreenFunction;

private:
    struct FromGetInstance {};
    explicit AdsPurchasesHelper(FromGetInstance /*unused*/);

    using Done = std::function<void()>;

    [[nodiscard]] bool connected() const { return wiring_ && connected_; }
    void inTurn(std::function<void(const Done&)> request);
    void runNextInTurn();
    void trySpend(std::int64_t amount, const std::string& key, int tryNumber, const CoinsCallback& success,
                  const SpendFailed& fail, const Done& done);
    void loadAd();
    void startBilling();
    void onInventory(const BillingService::Result& result, const std::vector<OwnedPurchase>& owned);
    void onConsumed(const BillingService::Result& result, const OwnedPurchase& purchase);
    void endChainStep();
    void credit(const OwnedPurchase& purchase);
    [[nodiscard]] PendingPackCredits pendingCredits() const;

    // Answers bound to a helper that is gone are dropped.
    template <class Handler>
    auto bound(Handler handler);

    std::unique_ptr<AdsPurchasesWiring> wiring_;
    std::shared_ptr<AdsPurchasesHelper*> self_;
    bool connected_ = false;
    std::string userId_;  // whom the service was connected for
    bool billingReady_ = false;
    bool adLoading_ = false;
    bool adReady_ = false;
    std::deque<std::function<void(const Done&)>> walletQueue_;
    bool walletBusy_ = false;    // a wallet request is out
    bool chainBusy_ = false;     // an inventory load or a consume is out
    bool reloadWanted_ = false;  // asked for while busy
};

}  // namespace veltrino::app
