#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace veltrino::engine {
namespace {

TEST(Utf8, DecodesAndReplacesWhatIsBroken) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"été"},
        {"\xE2\x82\xAC", U"€"},
        {"\xF0\x9F\x8E\xB5", U"\U0001F3B5"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\xC3", U"\uFFFD"},  // cut short at the end
        {"\xE2\x82"
         "x",
         U"\uFFFDx"},                     // cut short before a letter
        {"\xC0\xAF", U"\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"},      // a lone surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},  // beyond U+10FFFF
        {"\x80z", U"\uFFFDz"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace veltrino::engine
