/*
 * Reduces the raw latencies of a load phase to a count, a duration and percentiles in
 * milliseconds, and prints them as one aligned line.
 */
#include "bench/server/latency_summary.h"

#include <algorithm>
#include <cstdio>

namespace veltrino::server::bench {
namespace {

double millis(std::chrono::nanoseconds n) { return std::chrono::duration<double, std::milli>(n).count(); }

}  // namespace

LatencySummary summarise(std::vector<std::chrono::nanoseconds> latencies, std::chrono::nanoseconds wall) {
    LatencySummary summary;
    summary.requests = latencies.size();
    summary.seconds = std::chrono::duration<double>(wall).count();
    // Without samples the percentiles stay 0, and back() below is never reached on an empty list.
    if (latencies.empty()) return summary;
    std::sort(latencies.begin(), latencies.end());
    // Takes a real sample, without interpolation: of 10, p50 is index 5 and p99 is 9.9 cut to 9,
    // the largest.
    const auto at = [&](double q) {
        return millis(
            latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(q * latencies.size()))]);
    };
    summary.p50Ms = at(0.50);
    summary.p90Ms = at(0.90);
    summary.p99Ms = at(0.99);
    summary.maxMs = millis(latencies.back());
    return summary;
}

std::string format(const std::string& phase, const LatencySummary& s) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-28s %7zu requests %8.1f req/s   p50 %7.2f ms  p90 %7.2f ms  p99 %7.2f ms  max %7.2f ms",
                  phase.c_str(), s.requests, s.perSecond(), s.p50Ms, s.p90Ms, s.p99Ms, s.maxMs);
    return line;
}

}  // namespace veltrino::server::bench
