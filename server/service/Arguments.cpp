/*
 * Turns the loosely typed values of a call into checked C++ values, or ends the call with a Fault.
 * The constructor checks the count once; each reader then checks the type and bounds of one
 * position and reports a mismatch through refuse. Beat sequences get the strictest treatment:
 * depth is checked first, because the later steps walk the whole value recursively, then the
 * number of records, the text lengths and the stored size.
 */
#include "server/service/Arguments.h"

#include <algorithm>

#include "protocol/amf/Reading.h"
#include "server/service/Fault.h"
#include "server/service/StoredValue.h"

namespace veltrino::server {

// Keeps a copy of the method name but only a reference to the values, so the values must outlive
// this object. A call of five values where 6 to 8 are allowed is refused as "takes 6 to 8
// arguments, got 5".
Arguments::Arguments(std::string_view method, const std::vector<amf::Value>& values, std::size_t min,
                     std::size_t max)
    : method_(method), values_(values) {
    if (values.size() < min || values.size() > max) {
        const std::string wanted =
            min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
        throw Fault(faultcode::kBadArguments,
                    method_ + " takes " + wanted + " arguments, got " + std::to_string(values.size()));
    }
}

// Positions are counted from 0 in the code and from 1 in the message, so index 0 is reported as
// argument 1. It always throws, which lets the readers use a value right after their check.
void Arguments::refuse(std::size_t index, std::string_view name, std::string_view expected) const {
    throw Fault(faultcode::kBadArguments, method_ + ": argument " + std::to_string(index + 1) + " (" +
                                              std::string(name) + ") must be " + std::string(expected));
}

std::int64_t Arguments::number(std::size_t index, std::string_view name) const {
    const auto value = amf::readId(values_.at(index));
    if (!value || *value < 0) refuse(index, name, "an integer of 0 or more");
    return *value;
}

std::string Arguments::text(std::size_t index, std::string_view name, std::size_t most) const {
    const amf::Value& value = values_.at(index);
    if (value.isNull() || value.isUndefined()) return {};
    if (!value.isString()) refuse(index, name, "a text");
    // The size is in bytes, so a text with letters outside ASCII reaches the limit with fewer
    // characters.
    if (value.asString().size() > most)
        refuse(index, name, "a text of at most " + std::to_string(most) + " bytes");
    return value.asString();
}

bool Arguments::flag(std::size_t index, std::string_view name) const {
    const amf::Value& value = values_.at(index);
    if (value.isBool()) return value.asBool();
    const auto number = amf::readId(value);
    // Besides a Boolean, the numbers 0 and 1 are taken. The isString test keeps out the text "1",
    // which readId alone would accept as a number.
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
    // Cuts the recursion off, so a very deep value costs no more stack than the limit allows. The
    // result is then too small, but still above the bound that sequence compares with.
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

// Whether every text below the value (member and class names too) is at most `most` bytes; the
// caller has bounded the nesting.
bool textsWithin(const amf::Value& value, std::size_t most) {
    const auto field = [most](const amf::Field& each) {
        return each.name->size() <= most && textsWithin(each.value, most);
    };
    if (value.isString()) return value.asString().size() <= most;
    if (value.isArray()) {
        const amf::Array& array = value.asArray();
        return std::all_of(array.dense.begin(), array.dense.end(),
                           [most](const amf::Value& child) { return textsWithin(child, most); }) &&
               std::all_of(array.associative.begin(), array.associative.end(), field);
    }
    if (value.isObject()) {
        const amf::Object& object = value.asObject();
        return object.className->size() <= most &&
               std::all_of(object.sealedFields.begin(), object.sealedFields.end(), field) &&
               std::all_of(object.dynamicFields.begin(), object.dynamicFields.end(), field);
    }
    return true;
}

// A beat record is flat; room is left for odd but harmless shapes.
constexpr int kMaxRecordNesting = 4;

}  // namespace

// The order of the checks matters: textsWithin and toStoredBytes run only once the depth is known
// to be bounded.
Sequence Arguments::sequence(std::size_t index, std::string_view name, std::int64_t stage) const {
    const amf::Value& value = list(index, name);
    // The list itself adds one level, hence the + 1: a list of flat records measures 2, and up to
    // 5 passes. The limit of 6 lets the count reach 7, enough to notice anything deeper.
    if (nesting(value, kMaxRecordNesting + 2) > kMaxRecordNesting + 1) {
        refuse(index, name,
               "a list of beat records nested at most " + std::to_string(kMaxRecordNesting) + " deep");
    }
    const std::size_t records = limits::recordsAtStage(stage);
    const std::string atStage = " at stage " + std::to_string(stage);
    // Named entries count as records too, so they cannot be used to get past the limit.
    if (value.asArray().dense.size() + value.asArray().associative.size() > records)
        refuse(index, name, "a list of at most " + std::to_string(records) + " beat records" + atStage);
    if (!textsWithin(value, limits::kRecordText)) {
        refuse(index, name,
               "beat records whose texts are at most " + std::to_string(limits::kRecordText) + " bytes");
    }
    std::string bytes = toStoredBytes(value);
    // The budget covers the sequence as a whole: one record may exceed kRecordBytes if the others
    // leave room for it.
    if (bytes.size() > records * limits::kRecordBytes) {
        refuse(
            index, name,
            "beat records of at most " + std::to_string(records * limits::kRecordBytes) + " bytes" + atStage);
    }
    // The result refers to the caller's value and owns only the bytes, so it must not outlive the
    // call's arguments.
    return Sequence{value, std::move(bytes)};
}

std::vector<std::string> Arguments::textList(std::size_t index, std::string_view name, std::size_t most,
                                             std::size_t count) const {
    const amf::Value& value = values_.at(index);
    if (value.isNull() || value.isUndefined()) return {};
    const std::string expected =
        "a list of at most " + std::to_string(count) + " texts of at most " + std::to_string(most) + " bytes";
    // Named entries are refused outright, since only the dense part is read below and they would
    // be lost silently.
    if (!value.isArray() || !value.asArray().associative.empty() || value.asArray().dense.size() > count)
        refuse(index, name, expected);
    std::vector<std::string> texts;
    for (const amf::Value& element : value.asArray().dense) {
        // One bad element refuses the whole list; no shortened list is returned.
        if (!element.isString() || element.asString().size() > most) refuse(index, name, expected);
        texts.push_back(element.asString());
    }
    return texts;
}

// Says nothing about a position that was not sent: at() throws there, so callers compare with
// size() first.
bool Arguments::isNull(std::size_t index) const {
    return values_.at(index).isNull() || values_.at(index).isUndefined();
}

}  // namespace veltrino::server
