#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "engine/formats/FormatError.h"

namespace veltrino::engine::testing {

// One input a parser must refuse, and a part of the message that says what was wrong.
struct RefusedInput {
    const char* what;
    std::string text;
    std::string messagePart;
};

// Every case must be refused with its message.
template <class Parse>
void expectEachRefused(std::span<const RefusedInput> cases, Parse parse) {
    for (const RefusedInput& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos) << error.what();
        }
    }
}

}  // namespace veltrino::engine::testing
