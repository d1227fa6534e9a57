/*
 * Counts remote calls by method, outcome and fault code, and writes the totals as metric families.
 * The constructor fixes the sorted lists of names, so recording needs no lock: it searches a list
 * that no longer changes and bumps atomics in the entry found. Unknown names share one last entry,
 * which bounds the number of series.
 */
#include "server/metrics/CallMetrics.h"

#include <algorithm>

namespace veltrino::server {
namespace {

constexpr std::string_view kOther = "other";
// The order must match the values of CallOutcome: record indexes by the enum, write by position
// here.
constexpr std::array<std::string_view, 3> kOutcomes{"result", "fault", "error"};

// The entry with this name, or the last one ("other"); entries before it are sorted by name.
template <class Entries>
auto& entryFor(Entries& entries, std::string_view name) {
    // The last entry is left out of the search because it does not follow the sort order.
    const auto end = std::prev(entries.end());
    const auto found = std::lower_bound(
        entries.begin(), end, name, [](const auto& entry, std::string_view key) { return entry.name < key; });
    return found != end && found->name == name ? *found : *end;
}

template <class Entries>
void fill(Entries& entries, std::vector<std::string> names) {
    // Sorting serves the binary search and brings duplicates together: b, a, b becomes a, b,
    // other.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (std::string& name : names) entries.emplace_back().name = std::move(name);
    entries.emplace_back().name = kOther;
}

}  // namespace

CallMetrics::CallMetrics(std::vector<std::string> methods, std::vector<std::string> faultCodes) {
    fill(methods_, std::move(methods));
    fill(codes_, std::move(faultCodes));
}

void CallMetrics::record(std::string_view method, CallOutcome outcome, std::chrono::microseconds took,
                         std::string_view faultCode) {
    Method& entry = entryFor(methods_, method);
    // Relaxed order is enough for independent counters; a page written meanwhile may show a call
    // without its latency yet.
    entry.outcomes[static_cast<std::size_t>(outcome)].fetch_add(1, std::memory_order_relaxed);
    // A negative duration would turn into a huge number when made unsigned, so it counts as 0.
    entry.latency.observe(static_cast<std::uint64_t>(std::max<std::int64_t>(0, took.count())));
    if (outcome == CallOutcome::Fault)
        entryFor(codes_, faultCode).count.fetch_add(1, std::memory_order_relaxed);
}

void CallMetrics::write(MetricsText& out) const {
    out.family("veltrino_remote_calls_total", "counter", "Remote calls answered, by method and outcome.");
    for (const Method& method : methods_) {
        // Outcomes that have not occurred are written as 0, so their series exist from the start.
        for (std::size_t i = 0; i < kOutcomes.size(); ++i) {
            out.sample("veltrino_remote_calls_total", {{"method", method.name}, {"outcome", kOutcomes[i]}},
                       static_cast<double>(method.outcomes[i].load(std::memory_order_relaxed)));
        }
    }
    out.family("veltrino_remote_call_duration_seconds", "histogram",
               "Time to answer a remote call, by method.");
    for (const Method& method : methods_) {
        out.histogram("veltrino_remote_call_duration_seconds", {{"method", method.name}}, method.latency);
    }
    out.family("veltrino_faults_total", "counter", "Remote calls refused with a fault, by fault code.");
    for (const Code& code : codes_) {
        out.sample("veltrino_faults_total", {{"code", code.name}},
                   static_cast<double>(code.count.load(std::memory_order_relaxed)));
    }
}

}  // namespace veltrino::server
