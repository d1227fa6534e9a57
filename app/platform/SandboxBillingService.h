#pragma once

#include <functional>
#include <string>

#include "app/platform/BillingService.h"
#include "app/platform/ServiceJsonClient.h"

namespace veltrino::engine {
class TimerQueue;
}  // namespace veltrino::engine

namespace veltrino::app {

// Billing on the desktop: the sandbox store that the game service runs for trying purchases on
// one machine, as the account of the session. It sells at once, as a store does once the player
// has paid. Receipts are not checked here: the wallet checks them, where no player can skip it.
class SandboxBillingService final : public BillingService {
public:
    // storeUrl ends with '/'.
    SandboxBillingService(HttpClient& http, std::string storeUrl, std::function<std::string()> sessionToken,
                          engine::TimerQueue& timers);

    [[nodiscard]] bool isSupported() const override { return true; }
    bool create() override;
    [[nodiscard]] bool isRunning() const override { return running_; }
    // Ready on the next turn of the loop.
    void start(const std::string& publicKey, std::function<void(bool ready)> ready) override;

    void purchase(const std::string& itemId, std::function<void(const Result&)> done) override;
    void loadInventory(std::function<void(const Result&, const std::vector<OwnedPurchase>&)> done) override;
    void consume(const OwnedPurchase& purchase,
                 std::function<void(const Result&, const OwnedPurchase&)> done) override;

private:
    ServiceJsonClient store_;
    engine::TimerQueue& timers_;
    bool created_ = false;
    bool running_ = false;
};

}  // namespace veltrino::app
