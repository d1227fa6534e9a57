#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/platform/AnalyticsService.h"

namespace veltrino::app {

// The one place screens report usage through. Reports go out and are forgotten; before init(),
// or on a device without the analytics service, every report does nothing.
class AnalyticsHelper {
public:
    static constexpr std::string_view defaultTrackingId = "UA-00000000-1";

    static AnalyticsHelper& getInstance();

    // Only getInstance() should make one; any other construction is noted in the debug trace.
    // (Tests make their own to start uninitialised.)
    AnalyticsHelper();

    // Start-up wiring: the device's service and the tracking id from the settings. Takes effect
    // at init().
    void useService(std::shared_ptr<AnalyticsService> service, std::string trackingId);

    // Makes the tracker once, when the service is available; later calls change nothing.
    void init();

    void trackPageView(std::string_view pageName);
    // The label is sent only when given and not empty.
    void trackEvent(std::string_view category, std::string_view action, std::string_view label = {});
    void trackSocial(std::string_view network, std::string_view action);
    void trackPurchase(std::string_view purchaseId, double cost, std::string_view whichMarket,
                       std::string_view itemId);

    [[nodiscard]] bool alreadyInit() const { return alreadyInit_; }

private:
    struct FromGetInstance {};
    explicit AnalyticsHelper(FromGetInstance /*unused*/) {}

    [[nodiscard]] AnalyticsTracker* ready() const;

    std::shared_ptr<AnalyticsService> service_;
    std::string trackingId_{defaultTrackingId};
    bool alreadyInit_ = false;
    std::unique_ptr<AnalyticsTracker> tracker_;
};

}  // namespace veltrino::app
