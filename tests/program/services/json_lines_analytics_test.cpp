/*
 * Checks that every report becomes one JSON object on a line of its own in `analytics.jsonl`, in
 * the folder the service was given. With a collector set, the same object is also sent as an HTTP
 * request. Neither a file that cannot be written nor a collector that fails disturbs the caller:
 * each leaves a single trace line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/time/Clock.h"
#include "program/services/JsonLinesAnalyticsService.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace veltrino::app {
namespace {

// A missing file gives an empty list; a line that is not valid JSON throws and fails the test.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(JsonLinesAnalytics, AppendsOneLinePerReport) {
    support::TempFolder folder;
    engine::ManualClock clock(1'700'000'000'000);
    JsonLinesAnalyticsService service(folder.path(), clock);
    ASSERT_TRUE(service.isAvailable());
    auto tracker = service.makeTracker("UA-1-1");

    tracker->sendScreenView("GameBoard");
    // The clock advances in seconds while the reports carry milliseconds, so the next one is
    // stamped 1'700'000'002'000.
    clock.advance(2);
    tracker->sendEvent("GamePlay", "enterStage", "2");
    tracker->sendEvent("SignIn", "withEmail", std::nullopt);
    tracker->sendSocial("Facebook", "postHighScore");
    tracker->sendPurchase({"tok", 1.99, "Android", "pack", "pack", 1.99, 1});

    const auto lines = readLines(folder.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0]["kind"], "screenview");
    EXPECT_EQ(lines[0]["screen"], "GameBoard");
    EXPECT_EQ(lines[0]["trackingId"], "UA-1-1");
    EXPECT_EQ(lines[0]["time"], 1'700'000'000'000);
    EXPECT_EQ(lines[1]["label"], "2");
    EXPECT_EQ(lines[1]["time"], 1'700'000'002'000);
    // Without a label the key is left out, not written as null.
    EXPECT_FALSE(lines[2].contains("label"));
    EXPECT_EQ(lines[3]["network"], "Facebook");
    EXPECT_EQ(lines[4]["items"][0]["quantity"], 1);
    EXPECT_EQ(lines[4]["revenue"], 1.99);
}

TEST(JsonLinesAnalytics, AnUnwritableFileDropsTheReportWithATraceLine) {
    support::TempFolder folder;
    // Opening a folder for writing fails whatever the user's rights, which removing write
    // permission would not ensure for root.
    std::filesystem::create_directory(folder.path() /
                                      "analytics.jsonl");  // a folder where the file should be
    engine::ManualClock clock;
    JsonLinesAnalyticsService service(folder.path(), clock);
    const support::TraceCapture trace;
    service.makeTracker("UA-1-1")->sendScreenView("GameBoard");
    ASSERT_EQ(trace.lines().size(), 1U);
    EXPECT_TRUE(trace.contains("dropped"));
}

TEST(JsonLinesAnalytics, ACollectorGetsEachLineAndARefusalCostsOnlyATraceLine) {
    support::TempFolder folder;
    engine::ManualClock clock(1'700'000'000'000);
    support::FakeHttpClient http;
    JsonLinesAnalyticsService service(folder.path(), clock,
                                      AnalyticsCollector{http, "http://127.0.0.1:9/collect"});
    auto tracker = service.makeTracker("UA-1-1");
    tracker->sendScreenView("GameBoard");
    tracker->sendSocial("Email", "inviteByEmailBtn");

    ASSERT_EQ(http.pending.size(), 2U);
    // The lines are already in the file although neither request has been answered.
    const auto lines = readLines(folder.path() / "analytics.jsonl");
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(http.pending[i].request.url, "http://127.0.0.1:9/collect");
        // Compared as parsed JSON, so spacing and key order do not matter.
        EXPECT_EQ(nlohmann::json::parse(http.pending[i].request.body), lines.at(i))
            << "the same report both ways";
    }

    // Capturing starts after the reports are sent, so only the replies can add lines.
    const support::TraceCapture trace;
    HttpResponse down;
    down.error = "Couldn't connect to server";
    http.answerRaw(0, down);
    HttpResponse fine;
    fine.status = 204;
    http.answerRaw(1, fine);
    // The one line belongs to the failed request; the 204 adds none.
    ASSERT_EQ(trace.lines().size(), 1U);
    EXPECT_TRUE(trace.contains("Couldn't connect"));
}

}  // namespace
}  // namespace veltrino::app
