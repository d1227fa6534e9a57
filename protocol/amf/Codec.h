#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/amf/Decoded.h"
#include "protocol/amf/Value.h"

namespace veltrino::amf {

// Values nested deeper than this are refused on both sides, so whatever we write we can read.
inline constexpr int kMaxDepth = 64;
// Larger inputs are refused before decoding; what a decoded value holds stays a small multiple of
// its input, so this bounds a decoder's memory too.
inline constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;

// One standalone value with fresh reference tables. Encoding throws std::invalid_argument only
// for a value nested deeper than kMaxDepth; decoding refuses trailing bytes.
std::vector<std::uint8_t> encodeAmf3(const Value& value);
Decoded<Value> decodeAmf3(std::span<const std::uint8_t> bytes);

// AMF0 has no byte arrays: those are written behind the switch to AMF3 (0x11).
std::vector<std::uint8_t> encodeAmf0(const Value& value);
Decoded<Value> decodeAmf0(std::span<const std::uint8_t> bytes);

}  // namespace veltrino::amf
