#include "protocol/amf/Amf3Splice.h"

#include <span>
#include <stdexcept>

#include "protocol/amf/Amf3Markers.h"
#include "protocol/amf/Codec.h"

namespace veltrino::amf {

namespace {

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

Amf3Writer::Splice::Splice(Amf3Writer& writer, const std::string& bytes)
    : writer_(writer), in_(bytesOf(bytes)) {}

// Decode failures become invalid_argument, with positions counted from the start of the encoded
// bytes; exceptions thrown by the writer itself pass through unchanged. Parts read before a
// failure have already been written.
void Amf3Writer::Splice::run() {
    try {
        if (in_.remaining() > kMaxInputBytes) in_.failAt(0, "larger than a decoder takes");
        value();
        if (in_.remaining() != 0) in_.failAt(in_.position(), "unexpected bytes after the end");
    } catch (const DecodeFailure& failure) {
        throw std::invalid_argument("an encoded value does not decode: " + failure.error.message());
    }
}

std::string_view Amf3Writer::Splice::text() {
    const std::size_t at = in_.position();
    const std::uint32_t header = in_.u29();
    if ((header & 1) == 0) {
        const std::uint32_t index = header >> 1;
        if (index >= strings_.size()) in_.failAt(at, "string reference beyond the strings read so far");
        return strings_[index];
    }
    const std::string_view result = in_.text(header >> 1);
    if (!result.empty()) {
        strings_.push_back(result);
        written_.emplace_back();
    }
    return result;
}

bool Amf3Writer::Splice::copyText(bool endsList) {
    const std::size_t at = in_.position();
    const std::uint32_t header = in_.u29();
    std::size_t index = 0;
    if ((header & 1) == 0) {
        index = header >> 1;
        if (index >= strings_.size()) in_.failAt(at, "string reference beyond the strings read so far");
        if (const auto known = written_[index]) {
            writer_.u29(*known << 1);
            return true;
        }
    } else {
        const std::string_view read = in_.text(header >> 1);
        if (read.empty()) {
            if (endsList) return false;
            writer_.text(read);
            return true;
        }
        strings_.push_back(read);
        written_.emplace_back();
        index = strings_.size() - 1;
    }
    written_[index] = writer_.text(strings_[index]);
    return true;
}

// The slot pointer is valid until objects_ next grows, so callers use it at once.
const Amf3Writer::Splice::Slot* Amf3Writer::Splice::reference(std::uint8_t marker,
                                                              std::uint32_t& inlineBits) {
    const std::size_t at = in_.position();
    const auto found = in_.reference(inlineBits);
    if (!found) return nullptr;
    const std::uint32_t index = *found;
    if (index >= objects_.size()) in_.failAt(at, "object reference beyond the objects read so far");
    const Slot& slot = objects_[index];
    if (slot.reading) in_.failAt(at, "object reference to a value still being read");
    // Our encoder never refers to another kind of value; taking it would change the output.
    if (slot.marker != marker) in_.failAt(at, "object reference to another kind of value");
    // Only a writer that has filled AMF3's whole object table lacks the index.
    if (!slot.written && marker != amf3::kDate) in_.failAt(at, "object reference beyond AMF3's table");
    return &slot;
}

bool Amf3Writer::Splice::referenced(std::uint8_t marker, std::uint32_t& inlineBits) {
    writer_.out_.u8(marker);
    const Slot* known = reference(marker, inlineBits);
    // The index is translated: if the encoded value's object 0 became the writer's object 3, the
    // header written is 6. The written index is present here, since reference() refuses slots
    // without one for the kinds that come this way.
    if (known) writer_.u29(*known->written << 1);
    return known != nullptr;
}

void Amf3Writer::Splice::value() {
    const std::size_t at = in_.position();
    const std::uint8_t marker = in_.u8();
    ByteWriter& out = writer_.out_;
    switch (marker) {
        case amf3::kUndefined:
        case amf3::kNull:
        case amf3::kFalse:
        case amf3::kTrue:
            out.u8(marker);
            return;
        case amf3::kInteger:
            out.u8(marker);
            writer_.u29(in_.u29());
            return;
        case amf3::kDouble:
            out.u8(marker);
            out.raw(in_.bytes(8));
            return;
        case amf3::kString:
            out.u8(marker);
            copyText(false);
            return;
        case amf3::kDate:
            return date();
        case amf3::kArray:
            return array();
        case amf3::kObject:
            return object();
        case amf3::kByteArray:
            return byteArray();
        default:
            in_.failAt(at, "unknown or unsupported AMF3 marker " + hexByte(marker));
    }
}

void Amf3Writer::Splice::date() {
    // The writer never refers to a date: a reference is written out again in full.
    std::uint32_t bits = 0;
    double millis = 0;
    // Calls reference() and not referenced(), because writer_.write() below puts out the marker
    // itself.
    if (const Slot* known = reference(amf3::kDate, bits)) {
        millis = known->date;
    } else {
        millis = in_.f64();
        // Only an inline date enters this table. The writer, however, spends a slot on repeated
        // dates as well, since it writes them in full.
        objects_.push_back(Slot{amf3::kDate, false, std::nullopt, millis});
    }
    writer_.write(Value::date(millis));
}

void Amf3Writer::Splice::byteArray() {
    std::uint32_t length = 0;
    if (referenced(amf3::kByteArray, length)) return;
    const auto data = in_.bytes(length);
    // Nothing nests inside a byte array, so its slot is complete from the start. The writer gets a
    // number for it but no address, so a later byte array value cannot refer back to it.
    objects_.push_back(Slot{amf3::kByteArray, false, writer_.enterObject()});
    writer_.u29((length << 1) | 1);
    writer_.out_.raw(data);
}

void Amf3Writer::Splice::array() {
    std::uint32_t denseCount = 0;
    if (referenced(amf3::kArray, denseCount)) return;
    const std::size_t slot = objects_.size();
    objects_.push_back(Slot{amf3::kArray, true, writer_.enterObject()});
    const ByteWriter::Nesting nesting(writer_.out_);
    writer_.u29((denseCount << 1) | 1);
    while (copyText(true)) value();
    writer_.out_.u8(0x01);
    for (std::uint32_t i = 0; i < denseCount; ++i) value();
    objects_[slot].reading = false;
}

std::size_t Amf3Writer::Splice::traits(std::uint32_t bits, std::size_t at) {
    // bits: the object header without its inline-object bit.
    if ((bits & 1) == 0) {
        const std::uint32_t index = bits >> 1;
        if (index >= traits_.size()) in_.failAt(at, "traits reference beyond the traits read so far");
        return index;
    }
    if (bits & 2) in_.failAt(at, "externalizable objects are not supported");
    Traits read;
    read.dynamic = (bits & 4) != 0;
    const std::uint32_t sealedCount = bits >> 3;
    read.className = text();
    in_.checkCount(sealedCount, 1, at, "a sealed member list");
    read.sealed.reserve(sealedCount);
    for (std::uint32_t i = 0; i < sealedCount; ++i) read.sealed.push_back(text());
    traits_.push_back(std::move(read));
    // An index stays valid when nested objects add traits; a reference into the vector would not.
    return traits_.size() - 1;
}

void Amf3Writer::Splice::object() {
    const std::size_t at = in_.position();
    std::uint32_t bits = 0;
    if (referenced(amf3::kObject, bits)) return;
    const std::size_t kind = traits(bits, at);
    const std::size_t slot = objects_.size();
    objects_.push_back(Slot{amf3::kObject, true, writer_.enterObject()});
    const ByteWriter::Nesting nesting(writer_.out_);
    // traits_ may grow while the members are read: its entry is looked up by index every time.
    writer_.traits(traits_[kind].className, traits_[kind].dynamic, traits_[kind].sealed);
    for (std::size_t i = 0; i < traits_[kind].sealed.size(); ++i) value();
    if (traits_[kind].dynamic) {
        while (copyText(true)) value();
        writer_.out_.u8(0x01);
    }
    objects_[slot].reading = false;
}

}  // namespace veltrino::amf
