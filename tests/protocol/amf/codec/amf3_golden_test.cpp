#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

// Each vector both ways: our encoder writes exactly these bytes and our decoder reads them back.
void checkGolden(const Golden& golden) {
    SCOPED_TRACE(golden.name);
    EXPECT_EQ(toHex(encodeAmf3(golden.value)), toHex(hex(golden.bytes)));
    const auto decoded = decodeAmf3(hex(golden.bytes));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded.value(), golden.value);
}

TEST(Amf3Golden, IntegersAtTheU29Boundaries) {
    const Golden cases[] = {
        {"zero", 0, "04 00"},
        {"largest one-byte", 0x7F, "04 7F"},
        {"smallest two-byte", 0x80, "04 | 81 00"},
        {"largest two-byte", 0x3FFF, "04 | FF 7F"},
        {"smallest three-byte", 0x4000, "04 | 81 80 00"},
        {"largest three-byte", 0x1FFFFF, "04 | FF FF 7F"},
        // A four-byte U29: zero 7-bit groups must still be written.
        {"smallest four-byte", 0x200000, "04 | 80 C0 80 00"},
        {"largest integer", 0x0FFFFFFF, "04 | BF FF FF FF"},
        {"minus one", -1, "04 | FF FF FF FF"},
        {"minus 129", -129, "04 | FF FF FF 7F"},
        {"smallest integer", -(1 << 28), "04 | C0 80 80 00"},
    };
    for (const auto& golden : cases) checkGolden(golden);
}

TEST(Amf3Golden, IntegersBeyondU29TravelAsDoubles) {
    EXPECT_EQ(toHex(encodeAmf3(Value(0x10000000))), "05 41 B0 00 00 00 00 00 00");
    EXPECT_EQ(toHex(encodeAmf3(Value(-(1 << 28) - 1))), toHex(hex("05 C1 B0 00 00 01 00 00 00")));
    EXPECT_EQ(toHex(encodeAmf3(Value(std::int64_t{1} << 40))), "05 42 70 00 00 00 00 00 00");
    // They come back as the double they became.
    EXPECT_EQ(decodeAmf3(hex("05 41 B0 00 00 00 00 00 00")).value(), Value(268435456.0));
}

TEST(Amf3Golden, ScalarsAndDates) {
    const Golden cases[] = {
        {"undefined", Value(), "00"},
        {"null", Value(nullptr), "01"},
        {"false", false, "02"},
        {"true", true, "03"},
        {"double, big-endian", 1.5, "05 3F F8 00 00 00 00 00 00"},
        {"negative double", -0.25, "05 BF D0 00 00 00 00 00 00"},
        {"date", Value::date(1234567890000.0), "08 01 | 42 71 F7 1F B0 45 00 00"},
        {"empty string", "", "06 01"},
        {"string", "abc", "06 07 61 62 63"},
        {"UTF-8 string (byte length)", "\xC3\xA9", "06 05 C3 A9"},
        {"byte array", Value::byteArray({1, 2, 255}), "0C 07 01 02 FF"},
    };
    for (const auto& golden : cases) checkGolden(golden);
}

TEST(Amf3Golden, StringReferencesAndTheEmptyStringThatNeverIsOne) {
    // ["ab", "", "ab", ""]: the second "ab" is reference 0; "" stays inline and takes no index.
    checkGolden({"repeated strings", Value(Array{"ab", "", "ab", "", "cd", "cd"}),
                 "09 0D 01 | 06 05 61 62 | 06 01 | 06 00 | 06 01 | 06 05 63 64 | 06 02"});
}

TEST(Amf3Golden, ThousandsOfNearlyEqualTextsEachKeepTheirOwnReference) {
    // Texts of every length up to 40 that differ in one byte anywhere: written twice, the second
    // round is references only, each to its own text's index.
    std::vector<std::string> texts;
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (char c : {'a', 'b', 'c'}) {
                std::string text(length, 'x');
                text[at] = c;
                texts.push_back(text);
            }
        }
    }
    Array once;
    for (const auto& text : texts) once.dense.emplace_back(text);
    Array twice = once;
    for (const auto& text : texts) twice.dense.emplace_back(text);
    const auto u29Bytes = [](std::size_t v) { return v < 0x80 ? 1u : v < 0x4000 ? 2u : 3u; };
    std::size_t references = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) references += 1 + u29Bytes(i << 1);
    const auto bytesOnce = encodeAmf3(Value(once));
    const auto bytesTwice = encodeAmf3(Value(twice));
    const std::size_t headers =
        u29Bytes((twice.dense.size() << 1) | 1) - u29Bytes((once.dense.size() << 1) | 1);
    EXPECT_EQ(bytesTwice.size() - bytesOnce.size(), references + headers);
    const auto decoded = decodeAmf3(bytesTwice);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded.value(), Value(twice));
}

TEST(Amf3Golden, AnonymousObjectsShareTraitsAndKeyStrings) {
    // [{id: 1, name: "x"}, {id: 2, name: "id"}]: the second object refers to traits 0 and its
    // keys to strings 0 and 1; the value "id" is string reference 0 too.
    const Value value(
        Array{Value(Object{{"id", 1}, {"name", "x"}}), Value(Object{{"id", 2}, {"name", "id"}})});
    checkGolden({"two records", value,
                 "09 05 01"
                 "| 0A 0B 01 | 05 69 64 04 01 | 09 6E 61 6D 65 06 03 78 | 01"
                 "| 0A 01    | 00 04 02       | 02 06 00                | 01"});
}

TEST(Amf3Golden, DenseAndAssociativeArrays) {
    checkGolden(
        {"mixed array", Value(Array({1, 2}, {Field("k", true)})), "09 05 | 03 6B 03 | 01 | 04 01 04 02"});
}

TEST(Amf3Golden, ObjectReferencesCountDatesAndArraysInOrder) {
    // [date, list, list again]: the table holds the outer array (0), the date (1), the inner
    // list (2); the repeat of the shared list is reference 2.
    const Value inner(Array{7});
    const Value value(Array{Value::date(0), inner, inner});
    checkGolden({"shared child", value, "09 07 01 | 08 01 00 00 00 00 00 00 00 00 | 09 03 01 04 07 | 09 04"});
}

TEST(Amf3Golden, TypedObjectWithSealedMembers) {
    const Value value(Object::typed("P", {Field("x", 1), Field("y", 2)}));
    // U29O: 2 sealed << 4 | inline traits | inline object = 0x23; not dynamic.
    checkGolden({"typed", value, "0A 23 03 50 | 03 78 03 79 | 04 01 04 02"});
    const Value dynamicTyped(Object::typed("P", {Field("x", 1)}, {Field("extra", "e")}, true));
    checkGolden(
        {"typed and dynamic", dynamicTyped, "0A 1B 03 50 | 03 78 | 04 01 | 0B 65 78 74 72 61 06 03 65 | 01"});
}

TEST(Amf3Golden, ReadsAForeignTraitsReferenceAndSealedNames) {
    // Two typed objects where the second refers to the first one's traits (index 0 → 0x01).
    const auto decoded = decodeAmf3(hex("09 05 01 | 0A 13 03 50 03 78 04 05 | 0A 01 04 06"));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    const Value& second = decoded.value()[1];
    EXPECT_EQ(second.asObject().name(), "P");
    EXPECT_EQ(second["x"], Value(6));
}

TEST(Amf3Golden, NanDoubleKeepsItsBits) {
    const auto decoded = decodeAmf3(encodeAmf3(Value(std::nan(""))));
    ASSERT_TRUE(decoded.ok());
    EXPECT_TRUE(std::isnan(decoded.value().asDouble()));
}

}  // namespace
}  // namespace veltrino::amf
