// Any bytes as a remoting packet: a packet or an error. A packet that was read writes out, reads
// back and writes out again to the same bytes (the first write settles AMF0 numbers as doubles).
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/amf/Packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace veltrino::amf;
    const auto decoded = decodePacket(std::span(data, size));
    if (!decoded.ok()) return 0;
    const auto written = encodePacket(decoded.value());
    const auto again = decodePacket(written);
    if (!again.ok() || encodePacket(again.value()) != written) __builtin_trap();
    return 0;
}
