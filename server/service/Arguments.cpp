/*
 * Checks and converts a call's positional arguments, which arrive as loosely typed AMF values. The
 * constructor settles the count; each reader then checks one position and either returns a usable
 * value or throws through refuse, so handlers need no type checks of their own. Lists and
 * sequences are returned as references into the caller's values, which must therefore outlive this
 * object and what it returns.
 */
#include "server/service/Arguments.h"

#include <algorithm>

#include "protocol/amf/Reading.h"
#include "server/service/Fault.h"

namespace veltrino::server {

Arguments::Arguments(std::string_view method, const std::vector<amf::Value>& values, std::size_t min,
                     std::size_t max)
    : method_(method), values_(values) {
    // With min 6 and max 8, five values give "takes 6 to 8 arguments, got 5".
    if (values.size() < min || values.size() > max) {
        const std::string wanted =
            min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
        throw Fault(faultcode::kBadArguments,
                    method_ + " takes " + wanted + " arguments, got " + std::to_string(values.size()));
    }
}

// Positions count from 0 in the code and from 1 in the message.
void Arguments::refuse(std::size_t index, std::string_view name, std::string_view expected) const {
    throw Fault(faultcode::kBadArguments, method_ + ": argument " + std::to_string(index + 1) + " (" +
                                              std::string(name) + ") must be " + std::string(expected));
}

std::int64_t Arguments::number(std::size_t index, std::string_view name) const {
    const auto value = amf::readId(values_.at(index));
    if (!value || *value < 0) refuse(index, name, "an integer of 0 or more");
    return *value;
}

std::string Arguments::text(std::size_t index, std::string_view name) const {
    const amf::Value& value = values_.at(index);
    if (value.isNull() || value.isUndefined()) return {};
    if (!value.isString()) refuse(index, name, "a text");
    return value.asString();
}

// Takes a Boolean or the numbers 0 and 1. The isString test is needed because readId also accepts
// decimal text, and "1" is not a flag.
bool Arguments::flag(std::size_t index, std::string_view name) const {
    const amf::Value& value = values_.at(index);
    if (value.isBool()) return value.asBool();
    const auto number = amf::readId(value);
    if (!value.isString() && number && (*number == 0 || *number == 1)) return *number == 1;
    refuse(index, name, "a Boolean");
}

const amf::Value& Arguments::list(std::size_t index, std::string_view name) const {
    const amf::Value& value = values_.at(index);
    if (!value.isArray()) refuse(index, name, "a list");
    return value;
}

namespace {

// Depth of containers below a value: 0 for a plain value.
int nesting(const amf::Value& value, int limit) {
    // Ends the recursion, so the walk goes no deeper than the limit however deep the value is.
    if (limit < 0) return 0;
    int deepest = 0;
    auto visit = [&](const amf::Value& child) { deepest = std::max(deepest, 1 + nesting(child, limit - 1)); };
    if (value.isArray()) {
        for (const amf::Value& child : value.asArray().dense) visit(child);
        for (const amf::Field& field : value.asArray().associative) visit(field.value);
    } else if (value.isObject()) {
        for (const amf::Field& field : value.asObject().sealedFields) visit(field.value);
        for (const amf::Field& field : value.asObject().dynamicFields) visit(field.value);
    }
    return deepest;
}

// A beat record is flat; room is left for odd but harmless shapes.
constexpr int kMaxRecordNesting = 4;

}  // namespace

const amf::Value& Arguments::sequence(std::size_t index, std::string_view name) const {
    const amf::Value& value = list(index, name);
    // The list itself adds one level: a list of flat records measures 2, one with a record nested
    // 4 deep measures 5 and passes, and 6 is refused. The walk's limit lies just above that,
    // enough to tell 6 from 5.
    if (nesting(value, kMaxRecordNesting + 2) > kMaxRecordNesting + 1) {
        refuse(index, name,
               "a list of beat records nested at most " + std::to_string(kMaxRecordNesting) + " deep");
    }
    return value;
}

std::vector<std::string> Arguments::textList(std::size_t index, std::string_view name) const {
    const amf::Value& value = values_.at(index);
    if (value.isNull() || value.isUndefined()) return {};
    // Named entries are refused, as reading only the dense part would drop them silently.
    if (!value.isArray() || !value.asArray().associative.empty()) refuse(index, name, "a list of texts");
    std::vector<std::string> texts;
    for (const amf::Value& element : value.asArray().dense) {
        if (!element.isString()) refuse(index, name, "a list of texts");
        texts.push_back(element.asString());
    }
    return texts;
}

// A position past the end throws std::out_of_range, not a Fault, so check size() first for
// optional arguments.
bool Arguments::isNull(std::size_t index) const {
    return values_.at(index).isNull() || values_.at(index).isUndefined();
}

}  // namespace veltrino::server
