#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/metrics/Histogram.h"

namespace veltrino::server {

using MetricLabels = std::vector<std::pair<std::string_view, std::string_view>>;

// Writes the text exposition format that metric scrapers read: a HELP and TYPE line per family,
// then one sample per line. Label values are escaped, so any text is safe as a value.
class MetricsText {
public:
    // Starts a family; its samples follow with the same name.
    void family(std::string_view name, std::string_view type, std::string_view help);
    void sample(std::string_view name, const MetricLabels& labels, double value);
    void sample(std::string_view name, double value) { sample(name, {}, value); }
    // The _bucket, _sum and _count samples of a histogram family.
    void histogram(std::string_view name, const MetricLabels& labels, const Histogram& histogram);

    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace veltrino::server
