#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/amf/ByteReader.h"
#include "protocol/amf/Value.h"

namespace veltrino::amf {

// Reads AMF3 values. One reader holds one set of reference tables: use one per message body or
// header, for all of its AMF3 values.
class Amf3Reader {
public:
    explicit Amf3Reader(ByteReader& in) : in_(in) {}

    Value read();

private:
    struct Traits {
        SharedText className;
        std::vector<SharedText> sealed;
        bool dynamic = false;
        // Dynamic fields of the last object read with these traits: records of one kind come in
        // runs, so this sizes the next one's field list in one allocation.
        std::size_t dynamicHint = 0;
    };

    std::int64_t integer();
    SharedText text();
    // Reads the U29 that starts a referencable value; returns the referenced value, or sets
    // inlineBits to the payload bits of an inline one.
    const Value* reference(std::uint32_t& inlineBits);
    std::size_t reserveObjectSlot();
    Value date();
    // Both take the position of their marker, where a too-deep value is reported.
    Value array(std::size_t markerAt);
    Value object(std::size_t markerAt);
    Value byteArray();
    std::shared_ptr<Traits> traits(std::uint32_t bits, std::size_t at);

    ByteReader& in_;
    std::vector<SharedText> strings_;
    // Objects, arrays, dates and byte arrays in order of appearance; an entry stays undefined
    // while its members are read, and a reference to it then is refused (no cycles).
    std::vector<Value> objects_;
    std::vector<std::shared_ptr<Traits>> traits_;
};

}  // namespace veltrino::amf
