/*
 * Decodes one AMF0 value at a time by recursive descent: read() takes a marker byte and picks the
 * decoding, and containers call read() again for their contents. Objects and arrays go through
 * complex(), which numbers them in objects_ in the order their markers appear, so that a later
 * reference can find them by index. Errors go to failAt() with the position of the offending byte,
 * and the code counts on that call not returning.
 */
#include "protocol/amf/Amf0Reader.h"

#include <string>

#include "protocol/amf/Amf0Markers.h"

namespace veltrino::amf {

SharedText Amf0Reader::shortText() { return shareText(in_.text(in_.u16())); }

SharedText Amf0Reader::longText() { return shareText(in_.text(in_.u32())); }

std::vector<Field> Amf0Reader::fields() {
    std::vector<Field> result;
    for (;;) {
        SharedText name = shortText();
        if (name->empty()) {
            // Taken after the empty name, so the error points at the byte that should have been
            // the end marker.
            const std::size_t at = in_.position();
            if (in_.u8() != amf0::kObjectEnd)
                in_.failAt(at, "an empty member name not followed by the object end");
            return result;
        }
        result.emplace_back(std::move(name), read());
    }
}

Value Amf0Reader::referenced(std::uint16_t index, std::size_t at) {
    // Valid indexes run from 0 to size - 1: with two objects read, index 2 is refused.
    if (index >= objects_.size()) {
        in_.failAt(at, "AMF0 reference " + std::to_string(index) + " beyond the " +
                           std::to_string(objects_.size()) + " objects read so far");
    }
    // A slot stays undefined until complex() fills it, and a finished object or array is not
    // undefined, so this catches a reference from inside the value it names.
    if (objects_[index].isUndefined()) {
        in_.failAt(at, "AMF0 reference " + std::to_string(index) +
                           " to a value still being read (cycles are not supported)");
    }
    return objects_[index];
}

// Objects and arrays enter the reference table before their members are read.
template <class Build>
Value Amf0Reader::complex(std::size_t at, Build build) {
    const ByteReader::Nesting nesting(in_, at);
    // The slot is taken before build() because nested values append their own: an outer object
    // gets 0 and the first one inside it gets 1. It is kept as an index since objects_ may
    // reallocate meanwhile.
    const std::size_t slot = objects_.size();
    objects_.emplace_back();
    Value result = build();
    objects_[slot] = result;
    return result;
}

Value Amf0Reader::read() {
    const std::size_t at = in_.position();
    const std::uint8_t marker = in_.u8();
    switch (marker) {
        case amf0::kNumber:
            return Value(in_.f64());
        case amf0::kBoolean:
            return Value(in_.u8() != 0);
        case amf0::kString:
            return Value(shortText());
        case amf0::kLongString:
            return Value(longText());
        case amf0::kNull:
            return Value(nullptr);
        case amf0::kUndefined:
            return Value();
        case amf0::kReference:
            return referenced(in_.u16(), at);
        case amf0::kDate: {
            const double millis = in_.f64();
            in_.s16();  // time zone: ignored by every reader, written as 0
            return Value::date(millis);
        }
        case amf0::kObject:
            return complex(at, [&] { return Value(Object(fields())); });
        case amf0::kTypedObject:
            return complex(at, [&] {
                Object object;
                object.className = shortText();
                object.dynamicFields = fields();
                return Value(std::move(object));
            });
        case amf0::kEcmaArray:
            return complex(at, [&] {
                in_.u32();  // the declared count is only a hint; the pairs end with the object end
                Array array;
                // Entries named "0", "1" and so on stay named here; they are not moved to the
                // dense part.
                array.associative = fields();
                return Value(std::move(array));
            });
        case amf0::kStrictArray:
            return complex(at, [&] {
                const std::uint32_t count = in_.u32();
                // Checked before reserve() asks for memory on the word of the input. Each element
                // takes at least its marker byte.
                in_.checkCount(count, 1, at, "a strict array");
                Array array;
                array.dense.reserve(count);
                for (std::uint32_t i = 0; i < count; ++i) array.dense.push_back(read());
                return Value(std::move(array));
            });
        case amf0::kSwitchToAmf3:
            // Values read this way get no slot in objects_, so they don't shift the AMF0 indexes.
            if (!amf3_) amf3_.emplace(in_);
            return amf3_->read();
        default:
            break;
    }
    const std::string hex = hexByte(marker);
    // fields() consumes the end marker of its own list, so one that arrives here stands where a
    // value should start.
    if (marker == amf0::kObjectEnd) in_.failAt(at, "an object end (marker 0x09) outside an object");
    if (const char* name = amf0::unsupportedName(marker)) {
        in_.failAt(at, std::string("AMF0 ") + name + " (marker " + hex + ") is not supported");
    }
    in_.failAt(at, std::string("unknown AMF0 marker ") + hex);
}

}  // namespace veltrino::amf
