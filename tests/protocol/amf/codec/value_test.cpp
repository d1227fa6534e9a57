/*
 * Checks the Value type and the helpers that interpret it, without encoding anything. The first
 * two tests run tables of values through truthy() and readId(), and the others cover member
 * lookup, sharing between copies and equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "protocol/amf/Reading.h"
#include "protocol/amf/Value.h"

namespace veltrino::amf {
namespace {

TEST(Truth, OnlyEmptyScalarsAreNoResult) {
    // Numbers count as false when zero or NaN, and text only when empty, so "0" is true. Lists,
    // records, byte arrays and dates are true even when empty or zero.
    const struct {
        const char* name;
        Value value;
        bool result;
    } cases[] = {
        {"undefined", Value(), false},
        {"null", Value(nullptr), false},
        {"false", false, false},
        {"0", 0, false},
        {"0.0", 0.0, false},
        {"-0.0", -0.0, false},
        {"NaN", std::nan(""), false},
        {"empty text", "", false},
        {"true", true, true},
        {"-1", -1, true},
        {"0.5", 0.5, true},
        {"text \"0\"", "0", true},
        {"date at the epoch", Value::date(0), true},
        {"empty list", Value(Array{}), true},
        {"empty record", Value(Object{}), true},
        {"empty byte array", Value::byteArray({}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(truthy(c.value), c.result) << c.name;
}

TEST(ReadId, AcceptsIntegersIntegralDoublesAndDecimalText) {
    // A double is accepted only if it is a whole number that fits in 64 signed bits. 2^63 is whole
    // but one above the largest int64, so it gives no id. Text must be digits with at most a
    // leading minus, and a bool is not read as 0 or 1.
    const struct {
        const char* name;
        Value value;
        std::optional<std::int64_t> id;
    } cases[] = {
        {"integer", 42, 42},
        {"negative integer", -7, -7},
        {"integral double", 268435456.0, 268435456},
        {"big integral double", 9007199254740992.0, 9007199254740992},
        {"decimal text", "1234", 1234},
        {"negative text", "-12", -12},
        {"largest int64 text", "9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"fraction", 1.5, std::nullopt},
        {"NaN", std::nan(""), std::nullopt},
        {"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
        {"2^63 as double", 9223372036854775808.0, std::nullopt},
        {"empty text", "", std::nullopt},
        {"spaces", " 12", std::nullopt},
        {"plus sign", "+12", std::nullopt},
        {"trailing junk", "12a", std::nullopt},
        {"text beyond int64", "9223372036854775808", std::nullopt},
        {"decimal point text", "12.0", std::nullopt},
        {"null", Value(nullptr), std::nullopt},
        {"bool", true, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(readId(c.value), c.id) << c.name;
}

TEST(ValueAccess, LenientLookupsGiveUndefined) {
    const Value record(Object{{"id", 5}, {"beats", Value(Array{1, 2})}});
    EXPECT_EQ(record["id"], Value(5));
    EXPECT_TRUE(record["missing"].isUndefined());
    EXPECT_EQ(record["beats"][1], Value(2));
    // The list has two elements, so index 2 is one past the end and gives undefined instead of
    // throwing.
    EXPECT_TRUE(record["beats"][2].isUndefined());
    // Indexing a number also gives undefined, so lookups can be chained without checking every
    // step.
    EXPECT_TRUE(record["id"]["deeper"].isUndefined());
    EXPECT_EQ(record["beats"].size(), 2u);
    // The name "a" is both a sealed member with 1 and a dynamic member with 2.
    const Value typed(Object::typed("T", {Field("a", 1)}, {Field("a", 2)}, true));
    EXPECT_EQ(typed["a"], Value(1));  // sealed members first
    // The typed accessors are strict, unlike the lookups: asking a record for its list throws.
    EXPECT_THROW((void)record.asArray(), std::bad_variant_access);
}

TEST(ValueAccess, CopiesShareChildrenAndEqualityIsStructural) {
    const Value a(Array{Value(Object{{"k", "v"}})});
    const Value copy = a;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(copy.identity(), a.identity());
    EXPECT_EQ(Value(Array{Value(Object{{"k", "v"}})}), a);
    EXPECT_NE(Value(Array{Value(Object{{"k", "w"}})}), a);
    // Kind is part of equality, so an integer, a double and a date holding the same number all
    // differ.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value::date(1), Value(1.0));
    // NaN equals itself here, contrary to the rule for plain doubles, so a tree containing one can
    // still equal its copy.
    EXPECT_EQ(Value(std::nan("")), Value(std::nan("")));
}

}  // namespace
}  // namespace veltrino::amf
