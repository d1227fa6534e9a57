#pragma once

#include <memory>
#include <optional>
#include <string>

namespace veltrino::app {

// One coin-pack purchase, with its single product line.
struct AnalyticsPurchase {
    std::string transactionId;
    double revenue = 0;
    std::string affiliation;  // the market, e.g. "Android"
    std::string productCode;
    std::string productName;
    double price = 0;
    int quantity = 1;
};

// Sends reports for one tracking id. Reports are fire-and-forget: a report that cannot be sent
// is dropped by the implementation, never reported back.
class AnalyticsTracker {
public:
    virtual ~AnalyticsTracker() = default;
    virtual void sendScreenView(const std::string& screenName) = 0;
    virtual void sendEvent(const std::string& category, const std::string& action,
                           const std::optional<std::string>& label) = 0;
    virtual void sendSocial(const std::string& network, const std::string& action) = 0;
    virtual void sendPurchase(const AnalyticsPurchase& purchase) = 0;
};

// The analytics service of the device.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    [[nodiscard]] virtual bool isAvailable() const = 0;
    [[nodiscard]] virtual std::unique_ptr<AnalyticsTracker> makeTracker(const std::string& trackingId) = 0;
};

}  // namespace veltrino::app
