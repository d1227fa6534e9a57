/*
 * Sorts each observation into one bucket and adds the buckets up only when a snapshot is taken,
 * which keeps observing down to two atomic additions.
 */
#include "server/metrics/Histogram.h"

#include <algorithm>
#include <utility>

namespace veltrino::server {

Histogram::Histogram(std::vector<std::uint64_t> bounds, double scale)
    : bounds_(std::move(bounds)),
      scale_(scale),
      counts_(std::make_unique<std::atomic<std::uint64_t>[]>(bounds_.size() + 1)) {}

void Histogram::observe(std::uint64_t value) {
    // The bounds must ascend. A value equal to a bound belongs to it: with 500 and 1000, 500 goes
    // to index 0, 501 to index 1, and anything past the last bound to the extra slot.
    const auto bucket = std::lower_bound(bounds_.begin(), bounds_.end(), value) - bounds_.begin();
    counts_[static_cast<std::size_t>(bucket)].fetch_add(1, std::memory_order_relaxed);
    sum_.fetch_add(value, std::memory_order_relaxed);
}

Histogram::Snapshot Histogram::snapshot() const {
    Snapshot shot;
    std::uint64_t running = 0;
    for (std::size_t i = 0; i <= bounds_.size(); ++i) {
        running += counts_[i].load(std::memory_order_relaxed);
        shot.cumulative.push_back(running);
    }
    shot.sum = sum_.load(std::memory_order_relaxed);
    return shot;
}

Histogram latencyHistogram() {
    return Histogram({500, 1000, 2500, 5000, 10000, 25000, 50000, 100000, 250000, 500000, 1000000, 2500000,
                      5000000, 10000000},
                     1e-6);
}

}  // namespace veltrino::server
