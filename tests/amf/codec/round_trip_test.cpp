/*
 * Encodes values to AMF3 and AMF0, decodes them again and checks that nothing was lost on the way.
 * One table of cases feeds both formats: AMF3 has to give back equal values, while AMF0, which has
 * no integer type, is compared by encoding the result a second time. Further tests pin down shared
 * references, integers beyond the AMF3 range and the nesting limit that the encoders enforce.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "protocol/amf/Codec.h"
#include "tests/amf/support/Hex.h"

namespace veltrino::amf {
namespace {

// Records made here have the same keys in the same order and mix integers, dates, text and a
// fraction. For index 1 the dates are 1700000000001 and 1700000000251.
Value beat(int type, int index, const char* sound) {
    return Value(Object{{"type", type},
                        {"beat", index},
                        {"startDate", Value::date(1700000000000.0 + index)},
                        {"soundName", sound},
                        {"glowStyle", 2},
                        {"stopDate", Value::date(1700000000250.0 + index)},
                        {"duration", 0.25}});
}

// The name labels failures and also picks the special check for "mixed array" in the AMF0 test, so
// renaming that case means changing both places.
struct Case {
    const char* name;
    Value value;
};

std::vector<Case> cases() {
    // One value used three times in the "shared child" case, so the codec meets the same array
    // again inside a list and inside a record. The "U29 edges" case sits on both sides of the
    // points where an AMF3 integer grows by a byte: 127 takes one and 128 takes two. Its last
    // values, 268435455 and -268435456, are the ends of the 29-bit signed range.
    const Value shared(Array{1, 2});
    return {
        {"undefined", Value()},
        {"null", Value(nullptr)},
        {"booleans", Value(Array{true, false})},
        {"U29 edges", Value(Array{0, 127, 128, 16383, 16384, 2097151, 2097152, 268435455, -1, -268435456})},
        {"doubles", Value(Array{0.1, -1e300, std::numeric_limits<double>::infinity(), -0.0, 5e-324})},
        {"long text", Value(std::string(100000, 'q'))},
        {"repeated texts", Value(Array{"same", "same", "", "same", ""})},
        {"UTF-8 text", Value("Grüße \xF0\x9F\x8E\xB5")},
        {"dates", Value(Array{Value::date(0), Value::date(-1.5), Value::date(1234567890000.0)})},
        {"nested records with repeated keys",
         Value(Object{{"id", 1}, {"inner", Value(Object{{"id", 2}, {"inner", Value(Object{{"id", 3}})}})}})},
        {"beat list",
         Value(Array{beat(1, 0, "VeltrinoSound_8Bit_beat1"), beat(2, 1, "VeltrinoSound_8Bit_beat2"),
                     beat(1, 2, "VeltrinoSound_8Bit_beat1")})},
        {"null inside lists", Value(Array{Value(nullptr), 1, Value(nullptr), Value()})},
        {"mixed array", Value(Array({1, "x"}, {Field("name", "n"), Field("flag", false)}))},
        {"empty containers", Value(Array{Value(Array{}), Value(Object{}), Value::byteArray({})})},
        {"typed objects", Value(Array{Value(Object::typed("Pt", {Field("x", 1), Field("y", 2)})),
                                      Value(Object::typed("Pt", {Field("x", 3), Field("y", 4)})),
                                      Value(Object::typed("Pt", {Field("x", 5)}, {Field("z", 6)}, true))})},
        {"shared child", Value(Array{shared, shared, Value(Object{{"again", shared}})})},
        {"byte array", Value::byteArray({0, 1, 2, 254, 255})},
    };
}

TEST(RoundTrip, Amf3GivesBackEveryValue) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodeAmf3(encodeAmf3(c.value));
        // A fatal check, because value() is only meaningful on success; it ends the whole test,
        // and the trace names the case that failed.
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
            // The list part comes back as named entries, so the first element is found under the
            // text "0", and its integer 1 has become the double 1.0.
            EXPECT_EQ(decoded.value()["0"], Value(1.0));
            EXPECT_EQ(decoded.value()["name"], Value("n"));
        } else {
            // Integers return as doubles, so the values themselves may differ. Both sides encode a
            // number as the same double, which makes the bytes comparable.
            EXPECT_EQ(encodeAmf0(decoded.value()), encodeAmf0(c.value));
        }
    }
}

TEST(RoundTrip, SharedChildrenAreWrittenOnceAndComeBackShared) {
    const Value shared(Object{{"big", std::string(1000, 'b')}});
    const Value twice(Array{shared, shared});
    const auto bytes = encodeAmf3(twice);
    // The text alone takes 1000 bytes and two copies would pass 2000, so a size under 1100 shows
    // that the second element is only a reference.
    EXPECT_LT(bytes.size(), 1100u);
    const auto decoded = decodeAmf3(bytes);
    ASSERT_TRUE(decoded.ok());
    // Equal content would not be enough here: both elements must be the same object after
    // decoding.
    EXPECT_EQ(decoded.value()[0].identity(), decoded.value()[1].identity());
}

TEST(RoundTrip, OutOfRangeIntegersComeBackAsEqualDoubles) {
    // 268435456 is one above the largest AMF3 integer and -268435457 one below the smallest, so
    // they have to travel as doubles. A double holds 2^53 exactly, so the comparison loses
    // nothing.
    for (const std::int64_t i : {std::int64_t{268435456}, std::int64_t{-268435457}, std::int64_t{1} << 53}) {
        const auto decoded = decodeAmf3(encodeAmf3(Value(i)));
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded.value().asDouble(), static_cast<double>(i));
    }
}

TEST(RoundTrip, EncoderRefusesWhatItCouldNotReadBack) {
    Value deep(nullptr);
    // One level more than allowed here and exactly kMaxDepth levels below, so the limit is checked
    // from both sides.
    for (int i = 0; i < kMaxDepth + 1; ++i) deep = Value(Array{deep});
    EXPECT_THROW(encodeAmf3(deep), std::invalid_argument);
    EXPECT_THROW(encodeAmf0(deep), std::invalid_argument);
    EXPECT_THROW(encodeAmf3(Value(Object{{"", 1}})), std::invalid_argument);

    Value deepest(nullptr);
    for (int i = 0; i < kMaxDepth; ++i) deepest = Value(Array{deepest});
    EXPECT_TRUE(decodeAmf3(encodeAmf3(deepest)).ok());
}

}  // namespace
}  // namespace veltrino::amf
