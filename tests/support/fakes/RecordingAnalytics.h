/*
 * Turns analytics calls into text lines that a test can compare. Each tracker made here writes
 * into the shared reports list of its maker, starting its lines with its own tracking id, so lines
 * from several trackers stay in call order and can be told apart. Trackers hold a reference to the
 * recorder, which must outlive them.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/AnalyticsService.h"

namespace veltrino::support {

// Records every report as one readable line.
class RecordingAnalytics final : public app::AnalyticsService {
public:
    // Only changes what isAvailable() says; makeTracker() works either way.
    bool available = true;
    int trackersMade = 0;
    std::vector<std::string> reports;

    [[nodiscard]] bool isAvailable() const override { return available; }
    [[nodiscard]] std::unique_ptr<app::AnalyticsTracker> makeTracker(const std::string& trackingId) override {
        ++trackersMade;
        return std::make_unique<Tracker>(*this, trackingId);
    }

private:
    class Tracker final : public app::AnalyticsTracker {
    public:
        Tracker(RecordingAnalytics& owner, std::string id) : owner_(owner), id_(std::move(id)) {}
        void sendScreenView(const std::string& name) override { add("view " + name); }
        void sendEvent(const std::string& c, const std::string& a,
                       const std::optional<std::string>& l) override {
            // For id "T1", category "menu" and action "open" the line is "T1 event menu/open", and
            // a label "top" makes it "T1 event menu/open/top". A label that is present but empty
            // still adds the last slash.
            add("event " + c + "/" + a + (l ? "/" + *l : ""));
        }
        void sendSocial(const std::string& n, const std::string& a) override { add("social " + n + "/" + a); }
        void sendPurchase(const app::AnalyticsPurchase& p) override {
            add("purchase " + p.transactionId + " " + std::to_string(p.revenue) + " " + p.affiliation + " " +
                p.productCode + "/" + p.productName + " " + std::to_string(p.price) + " x" +
                std::to_string(p.quantity));
        }

    private:
        void add(const std::string& r) { owner_.reports.push_back(id_ + " " + r); }
        RecordingAnalytics& owner_;
        std::string id_;
    };
};

}  // namespace veltrino::support
