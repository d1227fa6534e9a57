/*
 * Checks, mostly by tables of header texts, how request headers are read: whether gzip is
 * accepted, whether a list of tags hits the current one, and how HTTP dates turn into times and
 * back.
 */
#include <gtest/gtest.h>

#include "server/http/site/HttpConditions.h"

namespace veltrino::server {
namespace {

TEST(HttpConditions, ReadsWhetherGzipIsAccepted) {
    struct Case {
        const char* header;
        bool accepted;
    };
    // Names match in any letter case but only as a whole, so "gzipped" is not gzip. A quality of
    // zero refuses the encoding, and so does one that can't be read.
    const Case cases[] = {
        {"gzip", true},
        {"gzip, deflate, br", true},
        {"br;q=1.0, GZIP;q=0.5", true},
        {"*", true},
        {"x-gzip", true},
        {"gzip;q=0", false},
        {"gzip ; q=0.000", false},
        {"identity", false},
        {"deflate, br", false},
        {"", false},
        {"gzipped", false},
        {"gzip;q=junk", false},
    };
    for (const Case& c : cases) EXPECT_EQ(acceptsGzip(c.header), c.accepted) << c.header;
}

TEST(HttpConditions, MatchesTagsWeaklyInLists) {
    struct Case {
        const char* header;
        bool hit;
    };
    const Case cases[] = {
        {R"("abc")", true},     {R"(W/"abc")", true}, {R"("x", "abc")", true}, {"*", true},
        {R"("abc-gz")", false}, {R"("ab")", false},   {R"("x","y")", false},   {"", false},
    };
    // The quotes belong to the tag. A leading W/ is ignored, while "abc-gz" and "ab" are different
    // tags.
    for (const Case& c : cases) EXPECT_EQ(noneMatchHits(c.header, R"("abc")"), c.hit) << c.header;
}

TEST(HttpConditions, WritesAndReadsTheServersDateForm) {
    EXPECT_EQ(httpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
    const std::time_t now = 1798950000;
    EXPECT_EQ(parseHttpDate(httpDate(now)), now);
    // The two older date forms of HTTP are refused as well, along with an unknown month, an hour
    // of 25 and a zone other than GMT.
    for (const char* bad :
         {"", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", "Sun, 06 Xyz 1994 08:49:37 GMT",
          "Sun, 06 Nov 1994 25:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 UTC"}) {
        EXPECT_FALSE(parseHttpDate(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace veltrino::server
