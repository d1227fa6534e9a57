/*
 * Encodes values and decodes them again, checking what survives in each encoding. AMF3 must return
 * an equal value for all the shared cases, while AMF0 is held to a looser comparison because it
 * loses the difference between integers and doubles. The other tests cover shared children,
 * integers too large for AMF3, and values the encoder must refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "protocol/amf/Codec.h"
#include "tests/protocol/amf/codec/value_cases.h"
#include "tests/support/Hex.h"

namespace veltrino::amf {
namespace {

using test::cases;

TEST(RoundTrip, Amf3GivesBackEveryValue) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodeAmf3(encodeAmf3(c.value));
        ASSERT_TRUE(decoded.ok()) << decoded.error().message();
        EXPECT_EQ(decoded.value(), c.value);
    }
}

TEST(RoundTrip, Amf0GivesBackEveryValueButIntegersAndDenseArraysInMixedOnes) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodeAmf0(encodeAmf0(c.value));
        ASSERT_TRUE(decoded.ok()) << decoded.error().message();
        // AMF0 carries every number as a double and an array with names as named entries only.
        if (std::string(c.name) == "mixed array") {
            // The dense elements come back under their index as a name, so the integer 1 at
            // position 0 is found as "0" and is a double.
            EXPECT_EQ(decoded.value()["0"], Value(1.0));
            EXPECT_EQ(decoded.value()["name"], Value("n"));
        } else {
            // Integer and double values never compare equal, so the decoded value is encoded once
            // more and the bytes are compared.
            EXPECT_EQ(encodeAmf0(decoded.value()), encodeAmf0(c.value));
        }
    }
}

TEST(RoundTrip, SharedChildrenAreWrittenOnceAndComeBackShared) {
    const Value shared(Object{{"big", std::string(1000, 'b')}});
    const Value twice(Array{shared, shared});
    const auto bytes = encodeAmf3(twice);
    // Two copies of the text would take more than 2000 bytes.
    EXPECT_LT(bytes.size(), 1100u);
    const auto decoded = decodeAmf3(bytes);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value()[0].identity(), decoded.value()[1].identity());
}

TEST(RoundTrip, OutOfRangeIntegersComeBackAsEqualDoubles) {
    // AMF3 integers run from -268435456 to 268435455; the first two values lie one step outside
    // either end.
    for (const std::int64_t i : {std::int64_t{268435456}, std::int64_t{-268435457}, std::int64_t{1} << 53}) {
        const auto decoded = decodeAmf3(encodeAmf3(Value(i)));
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded.value().asDouble(), static_cast<double>(i));
    }
}

TEST(RoundTrip, EncoderRefusesWhatItCouldNotReadBack) {
    Value deep(nullptr);
    for (int i = 0; i < kMaxDepth + 1; ++i) deep = Value(Array{deep});
    EXPECT_THROW(encodeAmf3(deep), std::invalid_argument);
    EXPECT_THROW(encodeAmf0(deep), std::invalid_argument);
    // An empty name ends the member list, so a member called "" could not be read back.
    EXPECT_THROW(encodeAmf3(Value(Object{{"", 1}})), std::invalid_argument);

    Value deepest(nullptr);
    for (int i = 0; i < kMaxDepth; ++i) deepest = Value(Array{deepest});
    EXPECT_TRUE(decodeAmf3(encodeAmf3(deepest)).ok());
}

}  // namespace
}  // namespace veltrino::amf
