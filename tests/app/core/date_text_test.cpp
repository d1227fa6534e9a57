/*
 * Checks the date text in both directions: formatDateText turns an instant and a zone offset into
 * text, and parseDateText turns the text back into the instant or into an error. Instants are
 * milliseconds since 1970 in UTC and offsets are minutes, while the text itself goes no finer than
 * a second. Good texts are compared through instantOf; malformed ones are examined as a
 * DateTextError, whose message must name the failing part.
 */
#include "app/core/DateText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrino::app {
namespace {

using ::testing::HasSubstr;

// Turns seconds into the milliseconds that both functions work in.
constexpr std::int64_t kSecond = 1000;

// Throws with the parser's own message when the text is refused, so an unexpected error shows its
// reason in the test output.
std::int64_t instantOf(const std::string& text) {
    const auto parsed = parseDateText(text);
    if (const auto* error = std::get_if<DateTextError>(&parsed)) throw std::runtime_error(error->message);
    return std::get<std::int64_t>(parsed);
}

// 2014-03-04 08:05:07 UTC.
constexpr std::int64_t kTuesdayMorning = 1393920307 * kSecond;

TEST(DateText, WrittenAsThePlatformWritesItInTheLocalZone) {
    struct Case {
        int offsetMinutes;
        const char* text;
    };
    // Each row is the same instant seen from another zone. With 345 minutes, or 5 h 45 min,
    // 08:05:07 becomes 13:50:07 and the zone reads +0545; with 960 minutes it becomes 00:05:07 on
    // the next day, so weekday and date move too.
    const std::vector<Case> cases{
        {60, "Tue Mar 4 09:05:07 GMT+0100 2014"},
        {0, "Tue Mar 4 08:05:07 GMT+0000 2014"},
        {-300, "Tue Mar 4 03:05:07 GMT-0500 2014"},
        {-510, "Mon Mar 3 23:35:07 GMT-0830 2014"},  // a negative half hour crosses midnight back
        {330, "Tue Mar 4 13:35:07 GMT+0530 2014"},
        {345, "Tue Mar 4 13:50:07 GMT+0545 2014"},
        {-570, "Mon Mar 3 22:35:07 GMT-0930 2014"},
        {840, "Tue Mar 4 22:05:07 GMT+1400 2014"},
        {960, "Wed Mar 5 00:05:07 GMT+1600 2014"},
    };
    for (const Case& c : cases) {
        // The extra 999 ms must be dropped, not rounded up to the next second. Reading the text
        // back therefore gives the instant without them.
        EXPECT_EQ(formatDateText(kTuesdayMorning + 999, c.offsetMinutes), c.text) << c.offsetMinutes;
        EXPECT_EQ(instantOf(c.text), kTuesdayMorning) << c.text;
    }
}

TEST(DateText, EveryInstantComesBackFromEveryZone) {
    // Whole seconds only, as a text cannot carry milliseconds back. The negative instant, and zero
    // seen from a zone west of UTC, need the date arithmetic to round down and not towards zero.
    const std::vector<std::int64_t> instants{
        0,
        -kSecond,             // the last second of 1969
        951782400 * kSecond,  // 2000-02-29, a leap day
        1393920307 * kSecond,
        1704067199 * kSecond,  // the last second of 2023
        4102444799 * kSecond,  // the last second of 2099
    };
    // 1439 minutes, or 23 h 59 min, is the widest offset that can be written in either direction;
    // one minute more is refused in the last test.
    const std::vector<int> offsets{0, 60, -60, 330, -210, 345, -570, 765, -720, 840, 1439, -1439};
    for (const std::int64_t instant : instants) {
        for (const int offset : offsets) {
            const std::string text = formatDateText(instant, offset);
            EXPECT_EQ(instantOf(text), instant) << text;
        }
    }
}

TEST(DateText, ADayMayBeWrittenWithALeadingZero) {
    EXPECT_EQ(instantOf("Tue Mar 04 09:05:07 GMT+0100 2014"), kTuesdayMorning);
    // A zone of -0000 is read like +0000, although the writer produces only the form with the
    // plus.
    EXPECT_EQ(instantOf("Tue Mar 4 08:05:07 GMT-0000 2014"), kTuesdayMorning);
}

TEST(DateText, MalformedTextIsAnErrorThatSaysWhat) {
    struct Case {
        std::string text;
        const char* why;
    };
    // Fields are parted by single spaces, so a doubled or trailing space makes an empty seventh
    // field. A day of "x" or "123" fails as a field, while 0 and February 30 are numbers that fail
    // against the calendar. The last row gives its length, 33, to keep the NUL after the 32
    // characters of text; it must spoil the year and not end the text early.
    const std::vector<Case> cases{
        {"", "six fields"},
        {"Tue Mar 4 09:05:07 GMT+0100", "six fields"},
        {"Tue Mar  4 09:05:07 GMT+0100 2014", "six fields"},
        {"Tue Mar 4 09:05:07 GMT+0100 2014 ", "six fields"},
        {"Tue Mar 4 09:05:07 GMT+0100 2014 extra", "six fields"},
        {"tue Mar 4 09:05:07 GMT+0100 2014", "weekday"},
        {"Tue March 4 09:05:07 GMT+0100 2014", "month"},
        {"Tue Mar x 09:05:07 GMT+0100 2014", "day of the month"},
        {"Tue Mar 123 09:05:07 GMT+0100 2014", "day of the month"},
        {"Tue Mar 4 9:05:07 GMT+0100 2014", "time"},
        {"Tue Mar 4 24:00:00 GMT+0100 2014", "time"},
        {"Tue Mar 4 09:60:07 GMT+0100 2014", "time"},
        {"Tue Mar 4 09:05:60 GMT+0100 2014", "time"},
        {"Tue Mar 4 09-05-07 GMT+0100 2014", "time"},
        {"Tue Mar 4 09:05:07 GMT0100 2014", "zone"},
        {"Tue Mar 4 09:05:07 UTC+0100 2014", "zone"},
        {"Tue Mar 4 09:05:07 GMT+01 2014", "zone"},
        {"Tue Mar 4 09:05:07 GMT+0160 2014", "zone"},
        {"Tue Mar 4 09:05:07 GMT+01:0 2014", "zone"},
        {"Tue Mar 4 09:05:07 GMT+0100 14", "year"},
        {"Tue Mar 4 09:05:07 GMT+0100 +014", "year"},
        {"Sun Feb 30 09:05:07 GMT+0100 2014", "no such day"},
        {"Sun Mar 0 09:05:07 GMT+0100 2014", "no such day"},
        {"Wed Mar 4 09:05:07 GMT+0100 2014", "weekday does not match"},
        {std::string("Tue Mar 4 09:05:07 GMT+0100 2014\0", 33), "year"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseDateText(c.text);
        ASSERT_TRUE(std::holds_alternative<DateTextError>(parsed)) << c.text;
        EXPECT_THAT(std::get<DateTextError>(parsed).message, HasSubstr(c.why)) << c.text;
    }
}

TEST(DateText, AnErrorQuotesAtMostTheStartOfALongText) {
    const std::string huge(1 << 20, 'x');
    // The megabyte of text stands as the only field, as the weekday and as the month, so several
    // error paths have to shorten what they quote.
    for (const std::string& text :
         {huge, huge + " Mar 4 09:05:07 GMT+0100 2014", "Tue " + huge + " 4 09:05:07 GMT+0100 2014"}) {
        const auto parsed = parseDateText(text);
        ASSERT_TRUE(std::holds_alternative<DateTextError>(parsed));
        const std::string& message = std::get<DateTextError>(parsed).message;
        EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
        EXPECT_THAT(message, HasSubstr(" bytes)"));
    }
}

TEST(DateText, OffsetsAndYearsWithoutATextAreRefusedWhenWriting) {
    EXPECT_THROW((void)formatDateText(0, 24 * 60), std::invalid_argument);
    EXPECT_THROW((void)formatDateText(0, -24 * 60), std::invalid_argument);
    // The year field has four digits, so the first instant of year 10000 has no text.
    EXPECT_THROW((void)formatDateText(253402300800 * kSecond, 0), std::invalid_argument);  // year 10000
}

}  // namespace
}  // namespace veltrino::app
