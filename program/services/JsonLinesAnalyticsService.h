#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/platform/AnalyticsService.h"

namespace veltrino::engine {
class Clock;
}

namespace veltrino::app {

class HttpClient;

// Where reports are also posted, one JSON line per request, when the settings name a collector.
struct AnalyticsCollector {
    HttpClient& http;
    std::string url;
};

// The desktop analytics service: every report becomes one JSON line appended to
// "analytics.jsonl" in the profile folder, and is posted to the collector when there is one. A line
// that cannot be written or posted is dropped with a note in the debug trace; the game never waits.
class JsonLinesAnalyticsService final : public AnalyticsService {
public:
    static constexpr const char* fileName = "analytics.jsonl";

    JsonLinesAnalyticsService(const std::filesystem::path& profileFolder, const engine::Clock& clock,
                              std::optional<AnalyticsCollector> collector = std::nullopt);

    [[nodiscard]] bool isAvailable() const override { return true; }
    [[nodiscard]] std::unique_ptr<AnalyticsTracker> makeTracker(const std::string& trackingId) override;

private:
    std::filesystem::path file_;
    const engine::Clock& clock_;
    std::optional<AnalyticsCollector> collector_;
};

}  // namespace veltrino::app
