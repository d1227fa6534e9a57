#include "protocol/amf/Amf3Writer.h"

#include <stdexcept>
#include <vector>

#include "protocol/amf/Amf3Markers.h"
#include "protocol/amf/Amf3Splice.h"

namespace veltrino::amf {

namespace {

// Largest index or count a U29 header can carry after its flag bits.
constexpr std::uint32_t kMaxU29 = (1u << 29) - 1;

// Keeps the count small enough to be shifted past the flag bits within 29 bits: one flag bit
// allows 268435455, four allow 33554431.
std::uint32_t checkedHeader(std::size_t count, int flagBits, const char* what) {
    if (count > (kMaxU29 >> flagBits))
        throw std::invalid_argument(std::string("AMF3 cannot carry this many ") + what);
    return static_cast<std::uint32_t>(count);
}

}  // namespace

// Writes seven bits per byte, highest first, with 0x80 meaning that more follows; a fourth byte
// carries eight bits. 300 becomes 0x82 0x2C. Bits above the 29th are dropped silently, so callers
// must bound the value first.
void Amf3Writer::u29(std::uint32_t value) {
    if (value < 0x80) {
        out_.u8(static_cast<std::uint8_t>(value));
    } else if (value < 0x4000) {
        out_.u8(static_cast<std::uint8_t>(0x80 | (value >> 7)));
        out_.u8(static_cast<std::uint8_t>(value & 0x7F));
    } else if (value < 0x200000) {
        out_.u8(static_cast<std::uint8_t>(0x80 | (value >> 14)));
        out_.u8(static_cast<std::uint8_t>(0x80 | ((value >> 7) & 0x7F)));
        out_.u8(static_cast<std::uint8_t>(value & 0x7F));
    } else {
        out_.u8(static_cast<std::uint8_t>(0x80 | ((value >> 22) & 0x7F)));
        out_.u8(static_cast<std::uint8_t>(0x80 | ((value >> 15) & 0x7F)));
        out_.u8(static_cast<std::uint8_t>(0x80 | ((value >> 8) & 0x7F)));
        out_.u8(static_cast<std::uint8_t>(value & 0xFF));
    }
}

std::optional<std::uint32_t> Amf3Writer::text(std::string_view value) {
    if (value.empty()) {
        out_.u8(0x01);  // the empty string is never a reference
        return std::nullopt;
    }
    const auto next = static_cast<std::uint32_t>(strings_.size());
    const bool room = next <= (kMaxU29 >> 1);
    if (const auto known = strings_.findOrEnter(value, next, room)) {
        u29(*known << 1);
        return known;
    }
    const std::uint32_t length = checkedHeader(value.size(), 1, "text bytes");
    u29((length << 1) | 1);
    out_.raw(value);
    return room ? std::optional(next) : std::nullopt;
}

// The number is used up even when it is too large to refer to, because the object still takes a
// place in the reader's count.
std::optional<std::uint32_t> Amf3Writer::enterObject() {
    const std::uint32_t index = objectCount_++;
    if (index > (kMaxU29 >> 1)) return std::nullopt;
    return index;
}

bool Amf3Writer::objectReference(const Value& child) {
    // The slot is taken either way. A child held by one value only is met once (its holder is
    // written once), so it is not remembered: most children of a reply are such.
    const std::uint32_t index = objectCount_;
    if (child.holdsOnly()) {
        enterObject();
        return false;
    }
    if (const auto known = objects_.findOrEnter(child.identity(), index, index <= (kMaxU29 >> 1))) {
        u29(*known << 1);
        return true;
    }
    enterObject();
    return false;
}

void Amf3Writer::writeOnly(const Value& value) {
    const bool fresh = strings_.empty() && objectCount_ == 0 && traitsCount_ == 0;
    if (fresh && value.isWholeEncoded()) return out_.share(value.sharedEncoded());
    write(value);
}

void Amf3Writer::write(const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined:
            out_.u8(amf3::kUndefined);
            return;
        case Value::Type::Null:
            out_.u8(amf3::kNull);
            return;
        case Value::Type::Boolean:
            out_.u8(value.asBool() ? amf3::kTrue : amf3::kFalse);
            return;
        case Value::Type::Integer: {
            const std::int64_t i = value.asInteger();
            if (i < amf3::kMinInteger || i > amf3::kMaxInteger) {
                out_.u8(amf3::kDouble);
                out_.f64(static_cast<double>(i));
            } else {
                out_.u8(amf3::kInteger);
                u29(static_cast<std::uint32_t>(i) & kMaxU29);
            }
            return;
        }
        case Value::Type::Double:
            out_.u8(amf3::kDouble);
            out_.f64(value.asDouble());
            return;
        case Value::Type::String:
            out_.u8(amf3::kString);
            text(value.asString());
            return;
        case Value::Type::Date:
            out_.u8(amf3::kDate);
            enterObject();  // a date takes a table slot like any object, but is never referenced
            out_.u8(0x01);
            out_.f64(value.asDate());
            return;
        case Value::Type::ByteArray: {
            out_.u8(amf3::kByteArray);
            if (objectReference(value)) return;
            const Bytes& bytes = value.asByteArray();
            u29((checkedHeader(bytes.size(), 1, "bytes") << 1) | 1);
            out_.raw(bytes);
            return;
        }
        case Value::Type::Encoded:
            Splice(*this, value.asEncoded()).run();
            return;
        case Value::Type::Array:
        case Value::Type::Object:
            break;
    }
    out_.u8(value.isArray() ? amf3::kArray : amf3::kObject);
    if (objectReference(value)) return;
    const ByteWriter::Nesting nesting(out_);
    if (value.isArray()) {
        array(value.asArray());
    } else {
        object(value.asObject());
    }
}

void Amf3Writer::array(const Array& value) {
    // The dense count leads although the dense elements come last, after the named entries.
    u29((checkedHeader(value.dense.size(), 1, "array elements") << 1) | 1);
    for (const Field& field : value.associative) {
        // An empty name ends the named entries, so one among them would cut the list short.
        if (field.name->empty()) throw std::invalid_argument("an associative array entry needs a name");
        text(*field.name);
        write(field.value);
    }
    out_.u8(0x01);
    for (const Value& element : value.dense) write(element);
}

void Amf3Writer::traits(std::string_view className, bool dynamic, std::span<const std::string_view> sealed) {
    // Plain dynamic objects without a class or sealed names all share one traits entry, kept apart
    // so that no key string has to be built for them.
    const bool anonymousDynamic = className.empty() && sealed.empty() && dynamic;
    std::string key;
    std::optional<std::uint32_t> known = anonymousTraits_;
    if (!anonymousDynamic) {
        // Dynamic flag, class name and sealed names identify a traits entry; length prefixes keep
        // names with odd bytes from colliding.
        key.push_back(dynamic ? 'd' : 's');
        const auto append = [&key](std::string_view part) {
            key.append(std::to_string(part.size()));
            key.push_back(':');
            key.append(part);
        };
        // Class "A" with sealed names "b" and "c" gives "s1:A1:b1:c". The lengths keep "a", "bc"
        // apart from "ab", "c".
        append(className);
        for (const std::string_view name : sealed) append(name);
        const auto found = traits_.find(key);
        known = found == traits_.end() ? std::nullopt : std::optional(found->second);
    }
    if (known) {
        // Bit 0 marks an inline object and the clear bit 1 a traits reference: entry 2 gives 9.
        u29((*known << 2) | 1);
        return;
    }
    if (traitsCount_ <= (kMaxU29 >> 2)) {
        if (anonymousDynamic) {
            anonymousTraits_ = traitsCount_;
        } else {
            traits_.emplace(std::move(key), traitsCount_);
        }
    }
    ++traitsCount_;
    const std::uint32_t sealedCount = checkedHeader(sealed.size(), 4, "sealed members");
    // The low bits say inline object and inline traits, 0x08 says dynamic, and the count starts at
    // bit 4. A dynamic object without sealed members gives 0x0B, a sealed one with two members
    // 0x23.
    u29((sealedCount << 4) | (dynamic ? 0x08u : 0u) | 0x03u);
    text(className);
    for (const std::string_view name : sealed) text(name);
}

void Amf3Writer::object(const Object& value) {
    std::vector<std::string_view> sealed;
    sealed.reserve(value.sealedFields.size());
    for (const Field& field : value.sealedFields) sealed.emplace_back(*field.name);
    traits(value.name(), value.dynamic, sealed);
    // Values follow in the order of the names in the traits, which is how a reader pairs them up.
    for (const Field& field : value.sealedFields) write(field.value);
    // A sealed object ends with its last sealed value. A reader expects no closing empty name
    // there, so none is written.
    if (!value.dynamic) {
        if (!value.dynamicFields.empty()) throw std::invalid_argument("a sealed object has dynamic fields");
        return;
    }
    for (const Field& field : value.dynamicFields) {
        if (field.name->empty()) throw std::invalid_argument("a dynamic field needs a name");
        text(*field.name);
        write(field.value);
    }
    out_.u8(0x01);
}

}  // namespace veltrino::amf
