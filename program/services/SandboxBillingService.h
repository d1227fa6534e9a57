#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/platform/BillingService.h"
#include "program/services/ServiceJsonClient.h"

namespace veltrino::engine {
class TimerQueue;
}  // namespace veltrino::engine

namespace veltrino::app {

class AlertDialogs;

// Billing on the desktop: the sandbox store that the game service runs for trying purchases on
// one machine, as the account of the session. Like a platform store it first shows its own sheet
// (the pack, its price, Buy and Cancel); Buy sells at once, as a store does once the player has
// paid, and Cancel (or the sheet dismissed) is a failed purchase that asked the store for nothing.
// Receipts are not checked here: the wallet checks them, where no player can skip it.
class SandboxBillingService final : public BillingService {
public:
    static constexpr const char* kSheetTitle = "Sandbox store";
    static constexpr const char* kBuy = "Buy";
    static constexpr const char* kCancel = "Cancel";
    static constexpr const char* kCancelled = "the player cancelled the purchase";

    // storeUrl ends with '/'; the sheet is a dialog of `dialogs`.
    SandboxBillingService(HttpClient& http, std::string storeUrl, std::function<std::string()> sessionToken,
                          engine::TimerQueue& timers, AlertDialogs& dialogs);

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
    AlertDialogs& dialogs_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();  // for a sheet answered after this is gone
    bool created_ = false;
    bool running_ = false;
};

}  // namespace veltrino::app
