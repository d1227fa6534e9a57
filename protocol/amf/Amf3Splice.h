#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/amf/Amf3Writer.h"
#include "protocol/amf/ByteReader.h"

namespace veltrino::amf {

// Reads one encoded value with the fresh tables it was written with and writes each part at once
// through the writer's tables, so the output is byte for byte what decoding it and writing the
// value would give, without the values. The input is checked as the decoder checks it.
class Amf3Writer::Splice {
public:
    // bytes must outlive the writer (its string table points into them).
    Splice(Amf3Writer& writer, const std::string& bytes);

    // Throws std::invalid_argument when the bytes are not one whole AMF3 value.
    void run();

private:
    struct Traits {
        std::string_view className;
        bool dynamic = false;
        std::vector<std::string_view> sealed;
    };
    // An entry of the encoded value's object table. The writer refers to an object by the index
    // it took there (none while it is being read or beyond what references reach); a date, which
    // it never refers to, it writes again.
    struct Slot {
        std::uint8_t marker = 0;
        bool reading = true;
        std::optional<std::uint32_t> written;
        double date = 0;
    };

    void value();
    // A string of the encoded value, entered in its table when written out in full.
    std::string_view text();
    // Reads a string and writes it through the writer's tables; one the value refers to again goes
    // out as the reference the writer gave it, without looking it up again. When the string ends a
    // member list (endsList and empty), writes nothing and returns false.
    bool copyText(bool endsList);
    // Reads the U29 that starts a referencable value of this marker and returns the slot it
    // refers to, or nothing (then inlineBits holds the payload bits of an inline value).
    const Slot* reference(std::uint8_t marker, std::uint32_t& inlineBits);
    // Writes the marker and, when the value is a reference, the writer's reference: true then.
    bool referenced(std::uint8_t marker, std::uint32_t& inlineBits);
    void date();
    void byteArray();
    void array();
    void object();
    // Index in traits_ of the object's traits.
    std::size_t traits(std::uint32_t bits, std::size_t at);

    Amf3Writer& writer_;
    ByteReader in_;
    std::vector<std::string_view> strings_;
    std::vector<std::optional<std::uint32_t>> written_;  // each string's index in the writer's table
    std::vector<Slot> objects_;
    std::vector<Traits> traits_;
};

}  // namespace veltrino::amf
