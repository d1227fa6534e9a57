/*
 * Makes a known set of calls against a fresh service, scrapes the metrics page over HTTP and
 * compares single series with the numbers those calls must give. The page is parsed into a map
 * from series to value, which also checks the form of each line. The shared calls run once on
 * SQLite and once on PostgreSQL, and each test then looks at the series that belong to its own
 * store. The last test turns the page off.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "protocol/amf/Reading.h"
#include "tests/support/PostgresSchema.h"
#include "tests/support/live/HttpClient.h"
#include "tests/support/live/LiveService.h"

namespace veltrino::server::testing {
namespace {

// Every sample of a scraped page by its series ("name{labels}"); fails the test on a line that is
// neither a comment nor a sample.
std::map<std::string, double> samplesOf(const std::string& page) {
    std::map<std::string, double> samples;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("# HELP ") || line.starts_with("# TYPE ")) continue;
        // The last space parts series from value, since a label's value may itself hold spaces. A
        // line ending in outcome="result"} 2 gives everything up to the brace as the series and 2
        // as the value.
        const auto space = line.rfind(' ');
        const std::string series = line.substr(0, space);
        const auto name = series.substr(0, series.find('{'));
        // Three conditions: there is a separator, the name is not empty and uses just lower-case
        // letters and underscores, and the series either has no labels or ends with the closing
        // brace. Without a brace the name is the whole series, so the sizes are equal.
        const bool wellFormed = space != std::string::npos && !name.empty() &&
                                name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos &&
                                (name.size() == series.size() || series.back() == '}');
        EXPECT_TRUE(wellFormed) << "not a sample: " << line;
        // Must come before the value is cut out: without a space there is no position to cut at.
        if (!wellFormed) continue;
        std::size_t used = 0;
        const std::string value = line.substr(space + 1);
        // Infinity is stored as a very large finite number. For other values stod reports how much
        // it read, so 12abc gives 2 of 5 characters and fails the next check; text with no number
        // at all makes stod throw.
        samples[series] = value == "+Inf" ? 1e300 : std::stod(value, &used);
        EXPECT_TRUE(value == "+Inf" || used == value.size()) << "not a number: " << line;
    }
    return samples;
}

std::map<std::string, double> scrape(const std::string& baseUrl) {
    HttpClient http;
    const HttpResult page = http.get(baseUrl + "/metrics");
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.contentType.starts_with("text/plain")) << page.contentType;
    return samplesOf(page.body);
}

double valueOf(const std::map<std::string, double>& samples, const std::string& series) {
    const auto found = samples.find(series);
    EXPECT_NE(found, samples.end()) << series << " is missing";
    // A missing series gives -1, which none of the expected values equals, and keeps the end
    // iterator from being dereferenced.
    return found == samples.end() ? -1 : found->second;
}

// A few calls of each outcome, then what the page says of them.
void callsShowOnThePage(LiveService& service) {
    Player ann = service.signUp("ann");
    Player bob = service.signUp("bob");
    ann.checkIn();
    ann.checkIn();
    // Asks for ann's data in bob's session. It is refused, but still counts as a checkIn call, now
    // with the outcome fault.
    EXPECT_EQ(bob.faultCode("checkIn", {ann.uid, ""}), "Veltrino.NotAllowed");
    EXPECT_EQ(bob.faultCode("noSuchMethod", {}), "Veltrino.UnknownMethod");
    EXPECT_TRUE(
        amf::truthy(ann.result("createNewOpenRandomGame", {ann.uid, "RandomOpponent", 1, 1, beatsOf(1)})));

    const auto samples = scrape(service.baseUrl());
    const std::string checkIn = R"(method="checkIn")";
    EXPECT_EQ(valueOf(samples, "veltrino_remote_calls_total{" + checkIn + R"(,outcome="result"})"), 2);
    EXPECT_EQ(valueOf(samples, "veltrino_remote_calls_total{" + checkIn + R"(,outcome="fault"})"), 1);
    // The two sign-ups at the start.
    EXPECT_EQ(valueOf(samples, R"(veltrino_remote_calls_total{method="createUserAccount",outcome="result"})"),
              2);
    EXPECT_EQ(valueOf(samples, R"(veltrino_remote_calls_total{method="other",outcome="fault"})"), 1)
        << "a name nobody serves is counted, but never becomes a series of its own";
    EXPECT_EQ(valueOf(samples, R"(veltrino_faults_total{code="Veltrino.NotAllowed"})"), 1);
    EXPECT_EQ(valueOf(samples, R"(veltrino_faults_total{code="Veltrino.UnknownMethod"})"), 1);
    for (const auto& [series, value] : samples) EXPECT_EQ(series.find("noSuchMethod"), std::string::npos);

    const std::string latency = "veltrino_remote_call_duration_seconds";
    // Duration is measured for faults as well: two answered check-ins and one refused make three.
    EXPECT_EQ(valueOf(samples, latency + "_count{" + checkIn + "}"), 3);
    EXPECT_EQ(valueOf(samples, latency + "_bucket{" + checkIn + R"(,le="+Inf"})"), 3);
    EXPECT_GT(valueOf(samples, latency + "_sum{" + checkIn + "}"), 0);
    // Histogram buckets are cumulative, so the count for a small bound cannot exceed the count for
    // a larger one.
    EXPECT_LE(valueOf(samples, latency + "_bucket{" + checkIn + R"(,le="0.0005"})"),
              valueOf(samples, latency + "_bucket{" + checkIn + R"(,le="10"})"));

    EXPECT_EQ(valueOf(samples, "veltrino_store_up"), 1);
    // The open game made above, which nobody has taken.
    EXPECT_EQ(valueOf(samples, "veltrino_open_random_games"), 1);
    EXPECT_GE(valueOf(samples, "veltrino_open_connections"), 1) << "the scrape's own connection";
    EXPECT_EQ(valueOf(samples, "veltrino_push_relay_subscribers"), 0);
}

TEST(Metrics, CountsCallsByMethodAndOutcomeOnSqlite) {
    LiveService service;
    callsShowOnThePage(service);
    const auto samples = scrape(service.baseUrl());
    EXPECT_GE(valueOf(samples, "veltrino_commit_batch_size_count"), 3) << "two sign-ups and a new game";
    // SQLite runs without a connection pool, so the series must be absent and not merely zero.
    EXPECT_EQ(samples.count("veltrino_db_pool_size"), 0U);
}

TEST(Metrics, ShowsThePoolOnPostgresql) {
    std::string why;
    if (!PostgresSchema::available(why)) GTEST_SKIP() << why;
    const PostgresSchema schema;
    LiveService service(OnDatabase{schema.uri()}, {"--workers", "3"});
    callsShowOnThePage(service);
    const auto samples = scrape(service.baseUrl());
    // Three workers are configured and the pool is expected to hold four connections.
    EXPECT_EQ(valueOf(samples, "veltrino_db_pool_size"), 4);
    const double busy = valueOf(samples, R"(veltrino_db_pool_connections{state="busy"})");
    const double idle = valueOf(samples, R"(veltrino_db_pool_connections{state="idle"})");
    EXPECT_GE(idle, 1);
    // Busy and idle together may stay below the size, so this is an upper bound and not an
    // equality.
    EXPECT_LE(busy + idle, 4);
    EXPECT_EQ(samples.count("veltrino_commit_batch_size_count"), 0U);
    // The link for push notes opens beside the pool, on a thread of its own.
    bool linked = valueOf(samples, "veltrino_push_fanout_up") == 1;
    // Up to 50 further scrapes with 100 milliseconds between them, so the link gets about five
    // seconds to come up before the test fails.
    for (int tries = 0; tries < 50 && !linked; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        linked = valueOf(scrape(service.baseUrl()), "veltrino_push_fanout_up") == 1;
    }
    EXPECT_TRUE(linked);
}

TEST(Metrics, CanBeTurnedOff) {
    LiveService service(std::vector<std::string>{"--no-metrics"});
    HttpClient http;
    EXPECT_EQ(http.get(service.baseUrl() + "/metrics").status, 404);
}

}  // namespace
}  // namespace veltrino::server::testing
