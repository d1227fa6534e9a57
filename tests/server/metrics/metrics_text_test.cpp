/*
 * Checks the metrics text built by MetricsText, first straight from a Histogram and a single
 * sample, then from CallMetrics after a few recorded calls. Expectations are whole output lines,
 * covering cumulative buckets, escaped label values, and labels limited to a fixed set with one
 * shared fallback.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/metrics/CallMetrics.h"
#include "server/metrics/MetricsText.h"

namespace veltrino::server {
namespace {

// The added newline pins the end of the line, so an expected value of 1 does not match a line
// ending in 12. The start is not pinned.
bool has(const std::string& text, const std::string& line) {
    return text.find(line + "\n") != std::string::npos;
}

TEST(MetricsText, HistogramBucketsHoldValuesUpToTheirBoundAndAddUp) {
    Histogram sizes({1, 4}, 1);
    // Buckets are cumulative and include their bound: 1 counts under le="1", then 1, 2 and 4 make
    // 3 under le="4". The sum is 1+2+4+5+9 = 21.
    for (const std::uint64_t value : {1, 2, 4, 5, 9}) sizes.observe(value);
    MetricsText out;
    out.histogram("batch", {{"db", "a"}}, sizes);
    EXPECT_TRUE(has(out.text(), R"(batch_bucket{db="a",le="1"} 1)")) << out.text();
    EXPECT_TRUE(has(out.text(), R"(batch_bucket{db="a",le="4"} 3)")) << out.text();
    EXPECT_TRUE(has(out.text(), R"(batch_bucket{db="a",le="+Inf"} 5)")) << out.text();
    EXPECT_TRUE(has(out.text(), R"(batch_sum{db="a"} 21)")) << out.text();
    EXPECT_TRUE(has(out.text(), R"(batch_count{db="a"} 5)")) << out.text();
}

TEST(MetricsText, EscapesLabelValuesSoNoTextBreaksALine) {
    MetricsText out;
    out.sample("x", {{"name", "a\"b\\c\nd"}}, 1);
    EXPECT_EQ(out.text(), "x{name=\"a\\\"b\\\\c\\nd\"} 1\n");
}

TEST(CallMetrics, NamesOutsideTheFixedSetsCountAsOther) {
    CallMetrics calls({"checkIn"}, {"Veltrino.NotFound"});
    calls.record("checkIn", CallOutcome::Result, std::chrono::microseconds(700));
    // An unlisted method with a listed code; the next call is the reverse, so each label must fall
    // back to "other" on its own.
    calls.record("made\"Up", CallOutcome::Fault, std::chrono::microseconds(10), "Veltrino.NotFound");
    calls.record("checkIn", CallOutcome::Fault, std::chrono::microseconds(10), "Odd.Code");
    calls.record("checkIn", CallOutcome::Error, std::chrono::microseconds(10));
    MetricsText out;
    calls.write(out);
    const std::string& text = out.text();
    EXPECT_TRUE(has(text, R"(veltrino_remote_calls_total{method="checkIn",outcome="result"} 1)")) << text;
    EXPECT_TRUE(has(text, R"(veltrino_remote_calls_total{method="checkIn",outcome="fault"} 1)")) << text;
    EXPECT_TRUE(has(text, R"(veltrino_remote_calls_total{method="checkIn",outcome="error"} 1)")) << text;
    EXPECT_TRUE(has(text, R"(veltrino_remote_calls_total{method="other",outcome="fault"} 1)")) << text;
    EXPECT_TRUE(has(text, R"(veltrino_faults_total{code="Veltrino.NotFound"} 1)")) << text;
    EXPECT_TRUE(has(text, R"(veltrino_faults_total{code="other"} 1)")) << text;
    // Only the two 10 microsecond calls fit under 0.0005 s. The sum is 700+10+10 = 720
    // microseconds, written in seconds.
    EXPECT_TRUE(has(text, R"(veltrino_remote_call_duration_seconds_bucket{method="checkIn",le="0.0005"} 2)"))
        << text;
    EXPECT_TRUE(has(text, R"(veltrino_remote_call_duration_seconds_sum{method="checkIn"} 0.00072)")) << text;
    EXPECT_EQ(text.find("made"), std::string::npos);
}

}  // namespace
}  // namespace veltrino::server
