#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace veltrino::server {

// Counts of observations at or below each bound, kept in atomics so observing takes no lock.
// Values are whole units (microseconds, turns); `scale` turns them into the unit shown.
class Histogram {
public:
    struct Snapshot {
        std::vector<std::uint64_t> cumulative;  // one per bound, then the total (+Inf)
        std::uint64_t sum = 0;
    };

    Histogram(std::vector<std::uint64_t> bounds, double scale);

    void observe(std::uint64_t value);
    [[nodiscard]] Snapshot snapshot() const;
    [[nodiscard]] const std::vector<std::uint64_t>& bounds() const { return bounds_; }
    [[nodiscard]] double scale() const { return scale_; }

private:
    std::vector<std::uint64_t> bounds_;
    double scale_;
    std::unique_ptr<std::atomic<std::uint64_t>[]> counts_;  // per bucket, the last one past every bound
    std::atomic<std::uint64_t> sum_{0};
};

// Call latencies in microseconds, shown in seconds: 0.5 ms up to 10 s.
Histogram latencyHistogram();

}  // namespace veltrino::server
