/*
 * Passes usage reports from the screens to an analytics tracker, or drops them silently when there
 * is none. useService() supplies the service and id, init() makes the tracker from them, and the
 * reporting methods reach it through ready(). Texts are copied into strings before they are handed
 * over.
 */
#include "app/helpers/analytics/AnalyticsHelper.h"

#include <utility>

#include "engine/core/Trace.h"

namespace veltrino::app {

AnalyticsHelper& AnalyticsHelper::getInstance() {
    // The tag picks the private constructor, which leaves no note in the trace.
    static AnalyticsHelper instance{FromGetInstance{}};
    return instance;
}

AnalyticsHelper::AnalyticsHelper() {
    engine::trace("AnalyticsHelper: constructed directly; use AnalyticsHelper::getInstance()");
}

void AnalyticsHelper::useService(std::shared_ptr<AnalyticsService> service, std::string trackingId) {
    service_ = std::move(service);
    trackingId_ = std::move(trackingId);
}

void AnalyticsHelper::init() {
    if (alreadyInit_ || !service_ || !service_->isAvailable()) return;
    tracker_ = service_->makeTracker(trackingId_);
    // Stays false when no tracker came back, so a later init() tries again.
    alreadyInit_ = tracker_ != nullptr;
}

AnalyticsTracker* AnalyticsHelper::ready() const {
    // The service is asked again for each report, so reports stop if it becomes unavailable after
    // init().
    if (!tracker_ || !service_ || !service_->isAvailable()) return nullptr;
    return tracker_.get();
}

void AnalyticsHelper::trackPageView(std::string_view pageName) {
    if (auto* tracker = ready()) tracker->sendScreenView(std::string(pageName));
}

void AnalyticsHelper::trackEvent(std::string_view category, std::string_view action, std::string_view label) {
    auto* tracker = ready();
    if (!tracker) return;
    // An empty label is sent as no label at all, not as an empty text.
    tracker->sendEvent(std::string(category), std::string(action),
                       label.empty() ? std::nullopt : std::optional<std::string>(label));
}

void AnalyticsHelper::trackSocial(std::string_view network, std::string_view action) {
    if (auto* tracker = ready()) tracker->sendSocial(std::string(network), std::string(action));
}

void AnalyticsHelper::trackPurchase(std::string_view purchaseId, double cost, std::string_view whichMarket,
                                    std::string_view itemId) {
    auto* tracker = ready();
    if (!tracker) return;
    tracker->sendPurchase({std::string(purchaseId), cost, std::string(whichMarket), std::string(itemId),
                           std::string(itemId), cost, 1});
}

}  // namespace veltrino::app
