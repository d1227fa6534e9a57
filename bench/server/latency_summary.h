#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace veltrino::server::bench {

// Requests per second and latency percentiles of one load phase.
struct LatencySummary {
    std::size_t requests = 0;
    double seconds = 0;
    double p50Ms = 0, p90Ms = 0, p99Ms = 0, maxMs = 0;

    double perSecond() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0; }
};

LatencySummary summarise(std::vector<std::chrono::nanoseconds> latencies, std::chrono::nanoseconds wall);
std::string format(const std::string& phase, const LatencySummary& summary);

}  // namespace veltrino::server::bench
