#include <gtest/gtest.h>

#include "protocol/amf/Codec.h"
#include "tests/support/Hex.h"

namespace veltrino::amf {
namespace {

using test::hex;
using test::toHex;

struct Golden {
    const char* name;
    Value value;
    const char* bytes;
};

TEST(Amf0Golden, WritesAndReadsEachType) {
    const Golden cases[] = {
        {"number", 1.5, "00 3F F8 00 00 00 00 00 00"},
        {"true", true, "01 01"},
        {"false", false, "01 00"},
        {"string", "ab", "02 00 02 61 62"},
        {"null", Value(nullptr), "05"},
        {"undefined", Value(), "06"},
        {"date with a zero time zone", Value::date(1234567890000.0), "0B 42 71 F7 1F B0 45 00 00 | 00 00"},
        {"object", Value(Object{{"a", 1.0}}), "03 | 00 01 61 00 3F F0 00 00 00 00 00 00 | 00 00 09"},
        {"typed object", Value(Object::typed("T", {}, {Field("a", true)}, true)),
         "10 00 01 54 | 00 01 61 01 01 | 00 00 09"},
        {"strict array", Value(Array{true, Value(nullptr)}), "0A 00 00 00 02 | 01 01 | 05"},
        {"ECMA array", Value(Array({}, {Field("k", false)})), "08 00 00 00 01 | 00 01 6B 01 00 | 00 00 09"},
    };
    for (const auto& golden : cases) {
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(toHex(encodeAmf0(golden.value)), toHex(hex(golden.bytes)));
        const auto decoded = decodeAmf0(hex(golden.bytes));
        ASSERT_TRUE(decoded.ok()) << decoded.error().message();
        EXPECT_EQ(decoded.value(), golden.value);
    }
}

TEST(Amf0Golden, IntegersTravelAsNumbers) {
    EXPECT_EQ(toHex(encodeAmf0(Value(3))), "00 40 08 00 00 00 00 00 00");
}

TEST(Amf0Golden, LongStringsAboveSixtyFourKilobytes) {
    const std::string text(70000, 'x');
    const auto bytes = encodeAmf0(Value(text));
    EXPECT_EQ(toHex({bytes.begin(), bytes.begin() + 5}), "0C 00 01 11 70");
    EXPECT_EQ(decodeAmf0(bytes).value().asString(), text);
    // Short texts may arrive as long strings too.
    EXPECT_EQ(decodeAmf0(hex("0C 00 00 00 01 61")).value(), Value("a"));
}

TEST(Amf0Golden, ReadsTheTimeZoneFieldAndIgnoresIt) {
    EXPECT_EQ(decodeAmf0(hex("0B 42 71 F7 1F B0 45 00 00 | FF C4")).value(), Value::date(1234567890000.0));
}

TEST(Amf0Golden, ReferencesPointAtEarlierObjects) {
    // [{a: true}, ref 1]: the outer strict array is entry 0, the object entry 1.
    const auto decoded = decodeAmf0(hex("0A 00 00 00 02 | 03 00 01 61 01 01 00 00 09 | 07 00 01"));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded.value()[1]["a"], Value(true));
    // Our writer writes the same reference for a shared child.
    const Value shared(Object{{"a", true}});
    EXPECT_EQ(toHex(encodeAmf0(Value(Array{shared, shared}))),
              "0A 00 00 00 02 03 00 01 61 01 01 00 00 09 07 00 01");
}

TEST(Amf0Golden, SwitchesToAmf3AndKeepsOneContextPerValue) {
    // A strict array of two AMF3 values; the second refers to the first one's string.
    const auto decoded = decodeAmf0(hex("0A 00 00 00 02 | 11 06 05 68 69 | 11 06 00"));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded.value(), Value(Array{"hi", "hi"}));
    // Byte arrays have no AMF0 form: they go behind the switch.
    EXPECT_EQ(toHex(encodeAmf0(Value::byteArray({9}))), "11 0C 03 09");
}

}  // namespace
}  // namespace veltrino::amf
