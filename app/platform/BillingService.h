#pragma once

#include <functional>
#include <string>
#include <vector>

namespace veltrino::app {

// A purchase the store reports as owned: the product, the store's purchase token and the receipt
// the store signed, exactly as it came.
struct OwnedPurchase {
    std::string itemId;
    std::string purchaseToken;
    std::string receipt;
    std::string signature;

    friend bool operator==(const OwnedPurchase&, const OwnedPurchase&) = default;
};

// The store's in-app billing. Answers arrive later, on the UI thread, exactly once per request.
class BillingService {
public:
    struct Result {
        bool ok = false;
        std::string reason;  // when not ok
    };

    virtual ~BillingService() = default;

    [[nodiscard]] virtual bool isSupported() const = 0;
    // False when access exists already.
    virtual bool create() = 0;
    [[nodiscard]] virtual bool isRunning() const = 0;
    // ready tells whether billing can be used on this device.
    virtual void start(const std::string& publicKey, std::function<void(bool ready)> ready) = 0;

    // The store shows its own purchase dialog; a paid purchase is owned until consumed.
    virtual void purchase(const std::string& itemId, std::function<void(const Result&)> done) = 0;
    virtual void loadInventory(
        std::function<void(const Result&, const std::vector<OwnedPurchase>&)> done) = 0;
    // Consumes that one purchase (the token picks it among several of the same product).
    virtual void consume(const OwnedPurchase& purchase,
                         std::function<void(const Result&, const OwnedPurchase&)> done) = 0;
};

}  // namespace veltrino::app
