/*
 * Decodes one AMF3 value per read(), which takes the marker and hands over to the method for that
 * type; containers call read() again for their members. Strings, objects and traits are kept in
 * three tables in order of appearance, and a later header with its low bit clear names an entry by
 * index. What enters a table, and when, must therefore match the encoder's counting exactly, or
 * later references hit the wrong entry. Bad input ends in failAt(), which must not return: the
 * index checks and the end of read() depend on that.
 */
#include "protocol/amf/Amf3Reader.h"

#include <algorithm>
#include <string>

#include "protocol/amf/Amf3Markers.h"

namespace veltrino::amf {

std::int64_t Amf3Reader::integer() {
    const std::uint32_t raw = in_.u29();
    // 29-bit two's complement.
    return (raw & 0x10000000) ? static_cast<std::int64_t>(raw) - 0x20000000 : raw;
}

SharedText Amf3Reader::text() {
    const std::size_t at = in_.position();
    const std::uint32_t header = in_.u29();
    // The low bit tells a reference from inline text: header 6 is entry 3, header 7 is three bytes
    // of text.
    if ((header & 1) == 0) {
        const std::uint32_t index = header >> 1;
        if (index >= strings_.size()) {
            in_.failAt(at, "string reference " + std::to_string(index) + " beyond the " +
                               std::to_string(strings_.size()) + " strings read so far");
        }
        return strings_[index];
    }
    const std::uint32_t length = header >> 1;
    // The empty string takes no table entry; adding one would shift the index of the strings after
    // it.
    if (length == 0) return shareText({});
    SharedText result = shareText(in_.text(length));
    strings_.push_back(result);
    return result;
}

// The result points into objects_, which moves when it grows, so callers copy the value before
// reading anything else.
const Value* Amf3Reader::reference(std::uint32_t& inlineBits) {
    const std::size_t at = in_.position();
    const auto found = in_.reference(inlineBits);
    if (!found) return nullptr;
    const std::uint32_t index = *found;
    if (index >= objects_.size()) {
        in_.failAt(at, "object reference " + std::to_string(index) + " beyond the " +
                           std::to_string(objects_.size()) + " objects read so far");
    }
    // Finished entries are dates, byte arrays, arrays or objects, so undefined can only mean a
    // reserved slot.
    if (objects_[index].isUndefined()) {
        in_.failAt(at, "object reference " + std::to_string(index) +
                           " to a value still being read (cycles are "
                           "not supported)");
    }
    return &objects_[index];
}

// Containers take their slot before their members are read, which gives them the lower index. The
// slot is returned as an index because nested reads may reallocate objects_.
std::size_t Amf3Reader::reserveObjectSlot() {
    objects_.emplace_back();
    return objects_.size() - 1;
}

Value Amf3Reader::read() {
    const std::size_t at = in_.position();
    const std::uint8_t marker = in_.u8();
    switch (marker) {
        case amf3::kUndefined:
            return Value();
        case amf3::kNull:
            return Value(nullptr);
        case amf3::kFalse:
            return Value(false);
        case amf3::kTrue:
            return Value(true);
        case amf3::kInteger:
            return Value(integer());
        case amf3::kDouble:
            return Value(in_.f64());
        case amf3::kString:
            return Value(text());
        case amf3::kDate:
            return date();
        case amf3::kArray:
            return array(at);
        case amf3::kObject:
            return object(at);
        case amf3::kByteArray:
            return byteArray();
        default:
            break;
    }
    if (const char* name = amf3::unsupportedName(marker)) {
        in_.failAt(at, std::string("AMF3 ") + name + " (marker " + hexByte(marker) + ") is not supported");
    }
    in_.failAt(at, "unknown AMF3 marker " + hexByte(marker));
}

Value Amf3Reader::date() {
    std::uint32_t bits = 0;
    if (const Value* known = reference(bits)) return *known;
    Value result = Value::date(in_.f64());
    // A date holds no nested values, so it can be entered after reading without upsetting the
    // order. The payload bits of its header are ignored.
    objects_.push_back(result);
    return result;
}

Value Amf3Reader::byteArray() {
    std::uint32_t length = 0;
    if (const Value* known = reference(length)) return *known;
    const auto data = in_.bytes(length);
    Value result = Value::byteArray(Bytes(data.begin(), data.end()));
    objects_.push_back(result);
    return result;
}

Value Amf3Reader::array(std::size_t markerAt) {
    const std::size_t at = in_.position();
    std::uint32_t denseCount = 0;
    if (const Value* known = reference(denseCount)) return *known;
    const ByteReader::Nesting nesting(in_, markerAt);
    const std::size_t slot = reserveObjectSlot();
    Array result;
    // The named entries come before the dense ones, although the dense count has already been read
    // from the header.
    for (SharedText name = text(); !name->empty(); name = text()) {
        result.associative.emplace_back(std::move(name), read());
    }
    // Checked before reserve(), so the count from the input does not decide an allocation
    // unchecked; an element takes at least one byte, its marker.
    in_.checkCount(denseCount, 1, at, "an array");
    result.dense.reserve(denseCount);
    for (std::uint32_t i = 0; i < denseCount; ++i) result.dense.push_back(read());
    objects_[slot] = Value(std::move(result));
    return objects_[slot];
}

// Example: object header 0x0B arrives here as 5, which means inline traits, not externalizable,
// dynamic, and no sealed members.
std::shared_ptr<Amf3Reader::Traits> Amf3Reader::traits(std::uint32_t bits, std::size_t at) {
    // bits: the object header without its inline-object bit.
    if ((bits & 1) == 0) {
        const std::uint32_t index = bits >> 1;
        if (index >= traits_.size()) {
            in_.failAt(at, "traits reference " + std::to_string(index) + " beyond the " +
                               std::to_string(traits_.size()) + " traits read so far");
        }
        return traits_[index];
    }
    if (bits & 2) in_.failAt(at, "externalizable objects are not supported");
    auto result = std::make_shared<Traits>();
    result->dynamic = (bits & 4) != 0;
    const std::uint32_t sealedCount = bits >> 3;
    result->className = text();
    in_.checkCount(sealedCount, 1, at, "a sealed member list");
    result->sealed.reserve(sealedCount);
    for (std::uint32_t i = 0; i < sealedCount; ++i) result->sealed.push_back(text());
    // Reading the names adds strings but no other traits, so entering the traits last keeps their
    // order.
    traits_.push_back(result);
    return result;
}

Value Amf3Reader::object(std::size_t markerAt) {
    const std::size_t at = in_.position();
    std::uint32_t bits = 0;
    if (const Value* known = reference(bits)) return *known;
    const ByteReader::Nesting nesting(in_, markerAt);
    const auto objectTraits = traits(bits, at);
    const std::size_t slot = reserveObjectSlot();
    Object result;
    result.className = objectTraits->className;
    result.dynamic = objectTraits->dynamic;
    // Checked again for each object, since traits taken by reference can promise many members
    // while costing hardly any input.
    in_.checkCount(objectTraits->sealed.size(), 1, at, "an object with sealed members");
    result.sealedFields.reserve(objectTraits->sealed.size());
    for (const SharedText& name : objectTraits->sealed) result.sealedFields.emplace_back(name, read());
    if (result.dynamic) {
        // Each field takes at least two bytes, which bounds the hint by the input as well.
        result.dynamicFields.reserve(std::min(objectTraits->dynamicHint, in_.remaining() / 2));
        for (SharedText name = text(); !name->empty(); name = text()) {
            result.dynamicFields.emplace_back(std::move(name), read());
        }
        // Set after the fields are read, so the outer object has the last word over nested ones
        // with the same traits.
        objectTraits->dynamicHint = result.dynamicFields.size();
    }
    objects_[slot] = Value(std::move(result));
    return objects_[slot];
}

}  // namespace veltrino::amf
