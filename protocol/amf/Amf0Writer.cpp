/*
 * Encodes values as AMF0 and switches to AMF3 for those AMF0 has no form for here. write() sends
 * simple values straight out; objects and arrays first pass reference(), which replaces a repeat
 * with the index of its first appearance. Those indexes have to agree with the order in which a
 * reader meets the containers, so the order of checks in write() matters. An exception can leave
 * part of a value already written.
 */
#include "protocol/amf/Amf0Writer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "protocol/amf/Amf0Markers.h"

namespace veltrino::amf {
namespace {

// An empty name ends an AMF0 member list, so a member read from AMF3 under an empty (sealed) name
// can only be written back in AMF3.
bool hasUnnamedMember(const Object& object) {
    const auto unnamed = [](const Field& field) { return field.name->empty(); };
    // Iterator pairs: the browser build's standard library has no std::ranges algorithms.
    return std::any_of(object.sealedFields.begin(), object.sealedFields.end(), unnamed) ||
           std::any_of(object.dynamicFields.begin(), object.dynamicFields.end(), unnamed);
}

}  // namespace

void Amf0Writer::writeAmf3(const Value& value) {
    out_.u8(amf0::kSwitchToAmf3);
    // Made on first use and then kept, so later AMF3 values, from writeOnlyAmf3() too, go through
    // the same writer.
    if (!amf3_) amf3_.emplace(out_);
    amf3_->write(value);
}

void Amf0Writer::writeOnlyAmf3(const Value& value) {
    out_.u8(amf0::kSwitchToAmf3);
    if (!amf3_) amf3_.emplace(out_);
    amf3_->writeOnly(value);
}

// The list is an AMF0 strict array whose elements each switch to AMF3 on their own. Two arguments
// give 0x0A, the count 00 00 00 02, then 0x11 and a value, twice.
void Amf0Writer::writeArguments(const std::vector<Value>& arguments) {
    if (arguments.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument("too many arguments");
    const ByteWriter::Nesting nesting(out_);
    out_.u8(amf0::kStrictArray);
    out_.u32(static_cast<std::uint32_t>(arguments.size()));
    for (const Value& argument : arguments) writeAmf3(argument);
}

void Amf0Writer::shortText(const std::string& text) {
    // A length of 65535 still fits the 16-bit prefix. Names have no long form, so a longer one
    // throws; write() sends longer string values another way.
    if (text.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw std::invalid_argument("an AMF0 name is longer than 65535 bytes");
    }
    out_.u16(static_cast<std::uint16_t>(text.size()));
    out_.raw(text);
}

// Writes both lists as one, closed by a single end marker. Objects pass sealed then dynamic
// members, arrays their numbered then named entries.
void Amf0Writer::fields(std::span<const Field> first, std::span<const Field> second) {
    for (const auto list : {first, second}) {
        for (const Field& field : list) {
            // An empty name would read as the end of the list. Objects with such a member have
            // gone to AMF3 before this; an array entry with an empty name throws here.
            if (field.name->empty()) throw std::invalid_argument("an AMF0 member needs a name");
            shortText(*field.name);
            write(field.value);
        }
    }
    out_.u16(0);
    out_.u8(amf0::kObjectEnd);
}

// Returns true when a reference was written and the value is done. Otherwise it numbers the value
// and the caller must write it in full; this happens before the contents, so a container's number
// is lower than those inside it.
bool Amf0Writer::reference(const void* identity) {
    if (const auto known = objects_.find(identity); known != objects_.end()) {
        out_.u8(amf0::kReference);
        out_.u16(known->second);
        return true;
    }
    // Indexes are 16 bits wide: the 65536th container gets 65535, and later ones get none. Those
    // are written in full each time they appear, and still counted.
    if (objectCount_ <= std::numeric_limits<std::uint16_t>::max()) {
        objects_.emplace(identity, static_cast<std::uint16_t>(objectCount_));
    }
    ++objectCount_;
    return false;
}

void Amf0Writer::write(const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined:
            out_.u8(amf0::kUndefined);
            return;
        case Value::Type::Null:
            out_.u8(amf0::kNull);
            return;
        case Value::Type::Boolean:
            out_.u8(amf0::kBoolean);
            out_.u8(value.asBool() ? 1 : 0);
            return;
        case Value::Type::Integer:
        // AMF0 has a single number type, so the integer 5 goes out as the double 5.0.
        case Value::Type::Double:
            out_.u8(amf0::kNumber);
            out_.f64(value.asNumber());
            return;
        case Value::Type::String: {
            const std::string& text = value.asString();
            // 65535 bytes still take the short form; 65536 need the long one with its 32-bit
            // length.
            if (text.size() <= std::numeric_limits<std::uint16_t>::max()) {
                out_.u8(amf0::kString);
                shortText(text);
            } else {
                if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
                    throw std::invalid_argument("a text longer than AMF0 can carry");
                }
                out_.u8(amf0::kLongString);
                out_.u32(static_cast<std::uint32_t>(text.size()));
                out_.raw(text);
            }
            return;
        }
        case Value::Type::Date:
            out_.u8(amf0::kDate);
            out_.f64(value.asDate());
            out_.u16(0);  // time zone
            return;
        case Value::Type::ByteArray:
        case Value::Type::Encoded:
            writeAmf3(value);
            return;
        case Value::Type::Array:
        case Value::Type::Object:
            break;
    }
    // Comes before reference(): a value sent as AMF3 takes no slot in the AMF0 table, and counting
    // it would shift every later index.
    if (value.isObject() && hasUnnamedMember(value.asObject())) return writeAmf3(value);
    if (reference(value.identity())) return;
    const ByteWriter::Nesting nesting(out_);
    if (value.isObject()) {
        const Object& object = value.asObject();
        if (object.anonymous()) {
            out_.u8(amf0::kObject);
        } else {
            out_.u8(amf0::kTypedObject);
            shortText(object.name());
        }
        // AMF0 knows no sealed members: they travel first, like any other member.
        fields(object.sealedFields, object.dynamicFields);
    } else {
        const Array& array = value.asArray();
        // An empty array also goes this way, as a strict array with count 0.
        if (array.associative.empty()) {
            out_.u8(amf0::kStrictArray);
            out_.u32(static_cast<std::uint32_t>(array.dense.size()));
            for (const Value& element : array.dense) write(element);
        } else {
            // Dense elements become the entries "0", "1", ... ahead of the named ones.
            std::vector<Field> indexed;
            indexed.reserve(array.dense.size());
            for (std::size_t i = 0; i < array.dense.size(); ++i)
                indexed.emplace_back(std::to_string(i), array.dense[i]);
            out_.u8(amf0::kEcmaArray);
            // Counts both kinds: two dense elements and one entry "x" give 3, written as "0", "1",
            // "x".
            out_.u32(static_cast<std::uint32_t>(indexed.size() + array.associative.size()));
            fields(indexed, array.associative);
        }
    }
}

}  // namespace veltrino::amf
