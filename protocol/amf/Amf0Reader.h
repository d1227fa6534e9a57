#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/amf/Amf3Reader.h"
#include "protocol/amf/ByteReader.h"
#include "protocol/amf/Value.h"

namespace veltrino::amf {

// Reads AMF0 values and the AMF3 values behind its 0x11 switch. One reader per message body or
// header: its AMF0 reference table and its one set of AMF3 tables cover all of that body.
class Amf0Reader {
public:
    explicit Amf0Reader(ByteReader& in) : in_(in) {}

    Value read();

private:
    SharedText shortText();
    SharedText longText();
    // Name/value pairs up to the empty name and the object-end marker.
    std::vector<Field> fields();
    Value referenced(std::uint16_t index, std::size_t at);
    template <class Build>
    Value complex(std::size_t at, Build build);

    ByteReader& in_;
    std::vector<Value> objects_;  // undefined while still being read
    std::optional<Amf3Reader> amf3_;
};

}  // namespace veltrino::amf
