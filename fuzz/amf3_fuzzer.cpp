// Any bytes as one AMF3 value: a value or an error, and a value reads back equal after a write.
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/amf/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace veltrino::amf;
    const auto decoded = decodeAmf3(std::span(data, size));
    if (!decoded.ok()) return 0;
    const auto again = decodeAmf3(encodeAmf3(decoded.value()));
    if (!again.ok() || !(again.value() == decoded.value())) __builtin_trap();
    return 0;
}
