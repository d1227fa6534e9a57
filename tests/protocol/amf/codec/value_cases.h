/*
 * Supplies the sample values that the codec tests run through their encoders. cases() builds a
 * fresh list of named values on each call, and beat() makes the records used in it and in other
 * tests. Together they reach the edges of number sizes and the repeated strings, traits, dates and
 * objects that are written as references.
 */
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "protocol/amf/Value.h"

namespace veltrino::amf::test {

// Values of every kind the codec carries, for the tests that send each through it.
inline Value beat(int type, int index, const char* sound) {
    // The index shifts both dates, so beats with different indexes have different dates: index 1
    // starts at 1700000000001 and stops at 1700000000251.
    return Value(Object{{"type", type},
                        {"beat", index},
                        {"startDate", Value::date(1700000000000.0 + index)},
                        {"soundName", sound},
                        {"glowStyle", 2},
                        {"stopDate", Value::date(1700000000250.0 + index)},
                        {"duration", 0.25}});
}

struct Case {
    // Shown when a check fails, and also compared by the AMF0 round trip to pick out "mixed
    // array", so renaming that case breaks the test.
    const char* name;
    Value value;
};

inline std::vector<Case> cases() {
    // One list used three times in the "shared child" case, because copies keep its identity.
    const Value shared(Array{1, 2});
    // The U29 edges sit on both sides of each step in encoded length: 127 takes one byte and 128
    // two, 16383 two and 16384 three, 2097151 three and 2097152 four. Of the typed objects, the
    // first two have the same traits, while the third has one sealed member and a dynamic one and
    // so needs traits of its own.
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

}  // namespace veltrino::amf::test
