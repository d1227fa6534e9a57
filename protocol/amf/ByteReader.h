#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "protocol/amf/Decoded.h"

namespace veltrino::amf {

// "0x0D", for messages about markers.
std::string hexByte(std::uint8_t byte);

// Thrown inside the decoders and turned into a DecodeError at their entry points.
struct DecodeFailure {
    DecodeError error;
};

// Big-endian reads over untrusted bytes; every read is bounded by what remains. Also tracks the
// nesting depth shared by the AMF0 and AMF3 readers of one input.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }

    std::uint8_t u8();
    std::uint8_t peek() const;
    std::uint16_t u16();
    std::uint32_t u32();
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    double f64();
    // AMF3's unsigned 29-bit integer of 1 to 4 bytes.
    std::uint32_t u29();
    // The U29 that starts an AMF3 value which may be a reference: the table index it refers to,
    // or nothing, and then inlineBits holds the payload bits of the inline value.
    std::optional<std::uint32_t> reference(std::uint32_t& inlineBits);
    // UTF-8 text of the given byte length; refuses malformed UTF-8.
    std::string_view text(std::size_t length);
    std::span<const std::uint8_t> bytes(std::size_t length);

    // Refuses a count of elements that cannot fit in the rest of the input (each takes at least
    // minBytes), so no count from the wire can make us allocate beyond the input's size.
    void checkCount(std::uint64_t count, std::size_t minBytes, std::size_t at, const char* what) const;

    [[noreturn]] void failAt(std::size_t offset, std::string what) const;

    // One level of nesting for as long as it lives.
    class Nesting {
    public:
        Nesting(ByteReader& reader, std::size_t at);
        ~Nesting() { --reader_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        ByteReader& reader_;
    };

private:
    void need(std::size_t length, const char* what) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    int depth_ = 0;
};

}  // namespace veltrino::amf
