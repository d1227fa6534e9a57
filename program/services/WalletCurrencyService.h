#pragma once

#include <functional>
#include <string>

#include "app/platform/VirtualCurrencyService.h"
#include "program/services/ServiceJsonClient.h"

namespace veltrino::engine {
class TimerQueue;
}  // namespace veltrino::engine

namespace veltrino::app {

class AlertDialogs;

// The virtual-currency service on the desktop: the game service's wallet, as the account of the
// session. The desktop has no ads and no offer wall, and says so; it never makes up coins.
class WalletCurrencyService final : public VirtualCurrencyService {
public:
    static constexpr std::string_view noOffersText = "No offers to earn coins on this computer.";

    // walletUrl ends with '/'; sessionToken gives the signed-in account's token.
    WalletCurrencyService(HttpClient& http, std::string walletUrl, std::function<std::string()> sessionToken,
                          engine::TimerQueue& timers, AlertDialogs& dialogs);

    // The wallet knows the game by its address and the player by the session: the app id, key
    // and user id have nothing to add here.
    void connect(const std::string& /*appId*/, const std::string& /*secretKey*/) override {}
    void setUserId(const std::string& /*userId*/) override {}

    void getBalance(Answer answer) override;
    void spend(std::int64_t amount, const std::string& requestKey, Answer answer) override;
    void award(const CoinReward& reward, Answer answer) override;
    void creditPurchase(const OwnedPurchase& purchase, Answer answer) override;

    // Reports, on the next turn of the loop, that no ad is available.
    void requestFullscreenAd(const std::string& currencyId, std::function<void(bool ready)> ready) override;
    void showFullscreenAd() override {}
    void showOfferWall(const std::string& currencyId) override;

private:
    static ServiceJsonClient::Done replyTo(Answer answer);

    ServiceJsonClient wallet_;
    engine::TimerQueue& timers_;
    AlertDialogs& dialogs_;
};

}  // namespace veltrino::app
