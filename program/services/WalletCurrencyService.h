#pragma once

#include <functional>
#include <string>

#include "app/platform/VirtualCurrencyService.h"
#include "program/services/ServiceJsonClient.h"

namespace veltrino::app {

// The virtual-currency service on the desktop: the game service's wallet, as the account of the
// session. It never makes up coins.
class WalletCurrencyService final : public VirtualCurrencyService {
public:
    // walletUrl ends with '/'; sessionToken gives the signed-in account's token.
    WalletCurrencyService(HttpClient& http, std::string walletUrl, std::function<std::string()> sessionToken);

    // The wallet knows the game by its address and the player by the session: the app id, key
    // and user id have nothing to add here.
    void connect(const std::string& /*appId*/, const std::string& /*secretKey*/) override {}
    void setUserId(const std::string& /*userId*/) override {}

    void getBalance(Answer answer) override;
    void spend(std::int64_t amount, const std::string& requestKey, Answer answer) override;
    void award(const CoinReward& reward, Answer answer) override;
    void creditPurchase(const OwnedPurchase& purchase, Answer answer) override;

private:
    static ServiceJsonClient::Done replyTo(Answer answer);

    ServiceJsonClient wallet_;
};

}  // namespace veltrino::app
