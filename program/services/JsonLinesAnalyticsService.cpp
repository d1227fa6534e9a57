#include "program/services/JsonLinesAnalyticsService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/platform/HttpClient.h"
#include "engine/core/Trace.h"
#include "engine/time/Clock.h"

namespace veltrino::app {
namespace {

class JsonLinesTracker final : public AnalyticsTracker {
public:
    JsonLinesTracker(std::filesystem::path file, const engine::Clock& clock, std::string trackingId,
                     std::optional<AnalyticsCollector> collector)
        : file_(std::move(file)),
          clock_(clock),
          trackingId_(std::move(trackingId)),
          collector_(std::move(collector)) {}

    void sendScreenView(const std::string& screenName) override {
        append({{"kind", "screenview"}, {"screen", screenName}});
    }

    void sendEvent(const std::string& category, const std::string& action,
                   const std::optional<std::string>& label) override {
        nlohmann::json line = {{"kind", "event"}, {"category", category}, {"action", action}};
        if (label) line["label"] = *label;
        append(std::move(line));
    }

    void sendSocial(const std::string& network, const std::string& action) override {
        append({{"kind", "social"}, {"network", network}, {"action", action}});
    }

    void sendPurchase(const AnalyticsPurchase& p) override {
        append({{"kind", "purchase"},
                {"transactionId", p.transactionId},
                {"revenue", p.revenue},
                {"affiliation", p.affiliation},
                {"items",
                 {{{"code", p.productCode},
                   {"name", p.productName},
                   {"price", p.price},
                   {"quantity", p.quantity}}}}});
    }

private:
    void append(nlohmann::json line) {
        line["trackingId"] = trackingId_;
        line["time"] = clock_.wallMillis();
        // One write() per line on an O_APPEND descriptor, so lines never interleave or tear.
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            engine::trace("analytics: report dropped, cannot open " + file_.string() + ": " +
                          std::strerror(errno));
            return;
        }
        if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            engine::trace("analytics: report dropped, cannot write " + file_.string() + ": " +
                          std::strerror(errno));
        }
        ::close(fd);
        post(text);
    }

    // Sent and forgotten: a collector that is down costs one trace line per report, nothing more.
    void post(const std::string& text) {
        if (!collector_) return;
        HttpRequest request;
        request.url = collector_->url;
        request.headers = {{"Content-Type", "application/json"}};
        request.body = text;
        collector_->http.send(std::move(request), [](const HttpResponse& response) {
            if (!response.ok()) {
                engine::trace(
                    "analytics: collector refused a report: " +
                    (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error));
            }
        });
    }

    std::filesystem::path file_;
    const engine::Clock& clock_;
    std::string trackingId_;
    std::optional<AnalyticsCollector> collector_;
};

}  // namespace

JsonLinesAnalyticsService::JsonLinesAnalyticsService(const std::filesystem::path& profileFolder,
                                                     const engine::Clock& clock,
                                                     std::optional<AnalyticsCollector> collector)
    : file_(profileFolder / fileName), clock_(clock), collector_(std::move(collector)) {}

std::unique_ptr<AnalyticsTracker> JsonLinesAnalyticsService::makeTracker(const std::string& trackingId) {
    return std::make_unique<JsonLinesTracker>(file_, clock_, trackingId, collector_);
}

}  // namespace veltrino::app
