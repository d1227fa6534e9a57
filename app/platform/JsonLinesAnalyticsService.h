#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/platform/AnalyticsService.h"

namespace veltrino::engine {
class Clock;
}

namespace veltrino::app {

// The desktop analytics service: every report becomes one JSON line appended to
// "analytics.jsonl" in the profile folder. A line that cannot be written is dropped with a note
// in the debug trace; the game never waits on it.
class JsonLinesAnalyticsService final : public AnalyticsService {
public:
    static constexpr const char* fileName = "analytics.jsonl";

    JsonLinesAnalyticsService(const std::filesystem::path& profileFolder, const engine::Clock& clock);

    [[nodiscard]] bool isAvailable() const override { return true; }
    [[nodiscard]] std::unique_ptr<AnalyticsTracker> makeTracker(const std::string& trackingId) override;

private:
    std::filesystem::path file_;
    const engine::Clock& clock_;
};

}  // namespace veltrino::app
