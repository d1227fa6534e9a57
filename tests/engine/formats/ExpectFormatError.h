#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/formats/FormatError.h"

namespace veltrino::engine::testing {

// Parsing must refuse the input with a message that says what was wrong.
template <class Parse>
void expectFormatError(Parse parse, std::string_view messagePart) {
    try {
        (void)parse();
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& error) {
        EXPECT_NE(std::string(error.what()).find(messagePart), std::string::npos) << error.what();
    }
}

}  // namespace veltrino::engine::testing
