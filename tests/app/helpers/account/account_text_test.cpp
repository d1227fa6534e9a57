#include "app/helpers/account/AccountText.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrino::app::account_text {
namespace {

TEST(EmailCheck, AcceptsAndRefusesByTheShapeOfTheAddress) {
    const struct {
        const char* address;
        bool valid;
    } cases[] = {
        {"zoe@mail.com", true},
        {"zoe@mail.co", true},
        {"zoe@mail.info", true},
        {"zoe@mail.c", false},         // one letter at the end
        {"zoe@mail.comma", false},     // five letters at the end
        {".zoe@mail.com", false},      // starts with a full stop
        {"_zoe@mail.com", false},      // starts with an underscore
        {"z_o.e-1@mail.com", true},    // underscores and stops inside the local part
        {"zoe@a.b-c.mail.org", true},  // several domain labels
        {"zoe@mail..com", true},       // a full stop may follow a full stop inside a label
        {"zoe@.mail.com", false},      // a label starts with a letter or digit
        {"zoe@com", false},            // no label before the ending
        {"zoe@mail.com1", false},      // digits cannot end it
        {"zoe@@mail.com", false},
        {"zoe", false},
        {"a@b", false},  // three characters or fewer
        {"", false},
        {"zo\xC3\xA9@mail.com", false},  // letters outside a to z
    };
    for (const auto& c : cases) EXPECT_EQ(isValidEmail(c.address), c.valid) << c.address;
    // Whatever the text, the check answers at once.
    EXPECT_FALSE(isValidEmail("a@" + std::string(5000, 'a') + "." + std::string(5000, '.') + "!"));
}

TEST(AccountFilters, DropTheSetButKeepLettersOfEveryKindAndTheEmailFieldKeepsTheAtSign) {
    const std::string typed =
        "a b@c-d+e\xC3\xB7"
        "f\xC3\x97g'h\"i(j)k_l.m\\n\xC3\xA9";
    EXPECT_EQ(accountFilter()(typed), "abcdefghijk_l.m\\n\xC3\xA9");
    EXPECT_EQ(emailFilter()(typed), "ab@cdefghijk_l.m\\n\xC3\xA9");
    EXPECT_EQ(accountFilter()("`~!#$*@%^&(){}<>,/'\"[]?;:|=+- "), "");
}

TEST(AccountNames, TheRandomGamePseudonymIsReservedAnywhereInTheName) {
    EXPECT_TRUE(isReservedName("RandomOpponent"));
    EXPECT_TRUE(isReservedName("xRandomOpponent12"));
    EXPECT_FALSE(isReservedName("randomopponent"));
    EXPECT_EQ(characterCount("\xC3\xA9\xC3\xA9"), 2u);
}

}  // namespace
}  // namespace veltrino::app::account_text
