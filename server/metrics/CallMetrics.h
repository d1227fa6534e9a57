#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "server/metrics/Histogram.h"
#include "server/metrics/MetricsText.h"

namespace veltrino::server {

enum class CallOutcome { Result, Fault, Error };

// Remote calls by method and outcome, their latencies and the faults by code. The methods and
// codes are fixed when it is made: a name that is none of them counts as "other", so what callers
// send can never grow the set of series. Recording takes no lock.
class CallMetrics {
public:
    CallMetrics(std::vector<std::string> methods, std::vector<std::string> faultCodes);

    // faultCode: only for CallOutcome::Fault.
    void record(std::string_view method, CallOutcome outcome, std::chrono::microseconds took,
                std::string_view faultCode = {});
    void write(MetricsText& out) const;

private:
    struct Method {
        std::string name;
        std::array<std::atomic<std::uint64_t>, 3> outcomes{};
        Histogram latency = latencyHistogram();
    };
    struct Code {
        std::string name;
        std::atomic<std::uint64_t> count{0};
    };

    // Sorted by name, with "other" last.
    std::deque<Method> methods_;
    std::deque<Code> codes_;
};

}  // namespace veltrino::server
