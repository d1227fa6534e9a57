/*
 * Interprets loosely typed values for callers: truthy() reduces a value to yes or no by its type,
 * and readId() turns several spellings of an integer into one int64 or nothing.
 */
#include "protocol/amf/Reading.h"

#include <charconv>
#include <cmath>

namespace veltrino::amf {

bool truthy(const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            return false;
        case Value::Type::Boolean:
            return value.asBool();
        case Value::Type::Integer:
            return value.asInteger() != 0;
        case Value::Type::Double:
            // NaN compares unequal to 0, so it needs its own test; -0.0 equals 0 and is already
            // false.
            return value.asDouble() != 0 && !std::isnan(value.asDouble());
        case Value::Type::String:
            return !value.asString().empty();
        default:
            return true;
    }
}

std::optional<std::int64_t> readId(const Value& value) {
    if (value.isInteger()) return value.asInteger();
    if (value.isDouble()) {
        // 2^63 itself is not representable as int64; stay strictly inside.
        const double d = value.asDouble();
        // The lower bound is allowed because -2^63 fits in int64. The checks must precede the
        // cast, which is undefined for values out of range.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2233720368547758e18 ||
            d >= 9.2233720368547758e18) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(d);
    }
    if (value.isString()) {
        const std::string& text = value.asString();
        const char* begin = text.data();
        const char* end = begin + text.size();
        // from_chars takes a leading '-' but no '+', spaces or "0x": exactly the decimal text.
        std::int64_t id = 0;
        auto [next, error] = std::from_chars(begin, end, id);
        // from_chars stops without an error at the first foreign character, so "12a" is caught by
        // next != end.
        if (error != std::errc() || next != end || begin == end) return std::nullopt;
        return id;
    }
    return std::nullopt;
}

}  // namespace veltrino::amf
