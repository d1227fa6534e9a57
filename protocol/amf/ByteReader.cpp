#include "protocol/amf/ByteReader.h"

#include <cstdio>
#include <cstring>

#include "protocol/amf/Codec.h"
#include "protocol/amf/Utf8.h"

namespace veltrino::amf {

std::string hexByte(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Compares against remaining() instead of adding length to position_, so a huge length cannot
// overflow the sum and slip past the check.
void ByteReader::need(std::size_t length, const char* what) const {
    if (length > remaining()) {
        failAt(position_, std::string("truncated input: ") + what + " needs " + std::to_string(length) +
                              " bytes, " + std::to_string(remaining()) + " left");
    }
}

void ByteReader::failAt(std::size_t offset, std::string what) const {
    throw DecodeFailure{DecodeError{std::move(what), offset}};
}

std::uint8_t ByteReader::u8() {
    need(1, "a byte");
    return bytes_[position_++];
}

std::uint8_t ByteReader::peek() const {
    need(1, "a byte");
    return bytes_[position_];
}

std::uint16_t ByteReader::u16() {
    need(2, "a 16-bit number");
    const auto value = static_cast<std::uint16_t>((bytes_[position_] << 8) | bytes_[position_ + 1]);
    position_ += 2;
    return value;
}

std::uint32_t ByteReader::u32() {
    need(4, "a 32-bit number");
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | bytes_[position_ + i];
    position_ += 4;
    return value;
}

double ByteReader::f64() {
    need(8, "a double");
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | bytes_[position_ + i];
    position_ += 8;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);  // the browser's standard library has no bit_cast
    return value;
}

// Three bytes give 7 bits each and a fourth gives all 8, which makes 29. The bytes 0x81 0x00 yield
// (1 << 7) | 0 = 128.
std::uint32_t ByteReader::u29() {
    std::uint32_t value = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t byte = u8();
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) return value;
    }
    return (value << 8) | u8();
}

// A clear low bit marks a reference: 4 answers index 2, while 5 sets inlineBits to 2. On a
// reference inlineBits is left untouched.
std::optional<std::uint32_t> ByteReader::reference(std::uint32_t& inlineBits) {
    const std::uint32_t header = u29();
    if ((header & 1) == 0) return header >> 1;
    inlineBits = header >> 1;
    return std::nullopt;
}

std::string_view ByteReader::text(std::size_t length) {
    need(length, "a text");
    const std::string_view view(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    if (const std::size_t bad = firstInvalidUtf8(view); bad != view.size()) {
        failAt(position_ + bad, "malformed UTF-8 in a text");
    }
    position_ += length;
    return view;
}

std::span<const std::uint8_t> ByteReader::bytes(std::size_t length) {
    need(length, "a byte array");
    const auto view = bytes_.subspan(position_, length);
    position_ += length;
    return view;
}

// Divides rather than multiplying count by minBytes, which could overflow; minBytes must not be
// zero.
void ByteReader::checkCount(std::uint64_t count, std::size_t minBytes, std::size_t at,
                            const char* what) const {
    if (count > remaining() / minBytes) {
        failAt(at, std::string(what) + " of " + std::to_string(count) + " cannot fit in the " +
                       std::to_string(remaining()) + " bytes left");
    }
}

ByteReader::Nesting::Nesting(ByteReader& reader, std::size_t at) : reader_(reader) {
    // Throws before the increment, because the destructor does not run for a constructor that
    // throws and depth_ would stay too high.
    if (reader_.depth_ >= kMaxDepth) {
        reader_.failAt(at, "values nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    ++reader_.depth_;
}

}  // namespace veltrino::amf
