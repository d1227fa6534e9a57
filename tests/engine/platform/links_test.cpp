/*
 * Checks the two text rules behind links: which strings count as carrying a URL scheme, and how a
 * subject and body are packed into a mailto address.
 */
#include "engine/platform/LinkOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

TEST(Links, OnlyAddressesWithASchemeGoToTheSystem) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // The scheme must start with a letter and end at a colon, so "1http:" and "-https:" fail on
    // their first character.
    const std::vector<Case> cases{
        {"https://veltrino.example/", true},
        {"mailto:?subject=Hi", true},
        {"market://details?id=net.veltrino.game", true},
        {"itms-apps://x", true},
        {"a+b.c-d:rest", true},
        {"", false},
        {"--help", false},
        {"-https://x", false},
        {"veltrino.example/page", false},
        {"1http://x", false},
        {"ht tp://x", false},
        {":nothing", false},
    };
    for (const Case& c : cases) EXPECT_EQ(hasUrlScheme(c.url), c.accepted) << c.url;
}

TEST(Links, AShareBecomesAMailWhoseFieldsCannotSpillIntoEachOther) {
    EXPECT_EQ(mailtoLink("Play with me!", "Hey & welcome\nto=it #1 ~ok"),
              "mailto:?subject=Play%20with%20me%21&body=Hey%20%26%20welcome%0Ato%3Dit%20%231%20~ok");
    // Escaping works on bytes: the two UTF-8 bytes of the accented letter become %C3%A9. An empty
    // body still keeps its key.
    EXPECT_EQ(mailtoLink("caf\xC3\xA9", ""), "mailto:?subject=caf%C3%A9&body=");
}

}  // namespace
}  // namespace veltrino::engine
