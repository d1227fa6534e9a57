/*
 * Sends awkward messages through logLine and checks the captured output in both log formats. The
 * two tests share kCases: text must stay on one line whatever the message holds, and a JSON line
 * must parse back to the message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "server/logging/Log.h"
#include "tests/support/LogCapture.h"

namespace veltrino::server {
namespace {

// Messages quote outside text (exception texts, error strings): none may split or break a line.
struct Case {
    const char* why;
    std::string message;
    // Differs from the message only in the last case, where each of the two invalid bytes comes
    // back as the UTF-8 replacement character.
    std::string asJson;  // the message as a JSON reader gets it back
};

const Case kCases[] = {
    {"plain", "stopped", "stopped"},
    {"a forged second line", "call failed: x\n2026-01-01T00:00:00Z admin signed in",
     "call failed: x\n2026-01-01T00:00:00Z admin signed in"},
    {"quotes and backslashes", R"(say "hi" \ bye)", R"(say "hi" \ bye)"},
    {"carriage return and tab", "a\rb\tc", "a\rb\tc"},
    {"bytes that are not UTF-8", "bad \xff\xfe end", "bad \xEF\xBF\xBD\xEF\xBF\xBD end"},
};

class ServiceLog : public ::testing::Test {
protected:
    // Puts the text format back, so the JSON test does not change the format for tests that run
    // after it.
    ~ServiceLog() override { setLogFormat(LogFormat::Text); }
    support::LogCapture log;
};

TEST_F(ServiceLog, TextGivesOneLinePerEvent) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        log.clear();
        logLine(c.message);
        ASSERT_EQ(log.lines().size(), 1U);
        const std::string& line = log.lines()[0];
        EXPECT_EQ(line.find_first_of("\n\r"), std::string::npos) << line;
        // A stamp such as 2026-01-01T00:00:00Z has 20 characters, so the first space is at index
        // 20.
        EXPECT_EQ(line.find(' '), 20U) << "a UTC stamp comes first: " << line;
    }
    log.clear();
    logLine("a\nb \\n");
    // A real newline becomes \x0a while a backslash in the message is doubled, so the two stay
    // distinct.
    EXPECT_TRUE(log.lines()[0].ends_with(R"( a\x0ab \\n)")) << "escapes cannot be forged: " << log.lines()[0];
}

TEST_F(ServiceLog, JsonLinesParseBackToTheMessage) {
    setLogFormat(LogFormat::JsonLines);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        log.clear();
        logLine(c.message);
        ASSERT_EQ(log.lines().size(), 1U);
        const std::string& line = log.lines()[0];
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        const auto event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(event.is_object()) << line;
        EXPECT_EQ(event.value("message", ""), c.asJson);
        EXPECT_EQ(event.value("time", "").size(), 20U) << line;
    }
}

}  // namespace
}  // namespace veltrino::server
