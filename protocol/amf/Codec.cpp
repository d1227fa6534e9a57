/*
 * Gives each AMF version a standalone encoder, which fills a local ByteWriter, and a decoder,
 * which runs a reader under decodeAll.
 */
#include "protocol/amf/Codec.h"

#include "protocol/amf/Amf0Reader.h"
#include "protocol/amf/Amf0Writer.h"
#include "protocol/amf/Amf3Reader.h"
#include "protocol/amf/Amf3Writer.h"
#include "protocol/amf/DecodeEntry.h"

namespace veltrino::amf {

std::vector<std::uint8_t> encodeAmf3(const Value& value) {
    ByteWriter out;
    Amf3Writer(out).write(value);
    // bytes() returns a reference to the writer's member, so without the move the whole buffer
    // would be copied.
    return std::move(out.bytes());
}

Decoded<Value> decodeAmf3(std::span<const std::uint8_t> bytes) {
    return decodeAll<Value>(bytes, [](ByteReader& in) { return Amf3Reader(in).read(); });
}

std::vector<std::uint8_t> encodeAmf0(const Value& value) {
    ByteWriter out;
    Amf0Writer(out).write(value);
    return std::move(out.bytes());
}

Decoded<Value> decodeAmf0(std::span<const std::uint8_t> bytes) {
    return decodeAll<Value>(bytes, [](ByteReader& in) { return Amf0Reader(in).read(); });
}

}  // namespace veltrino::amf
