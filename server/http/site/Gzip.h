#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace veltrino::server {

// The bytes as one gzip member (RFC 1952) at zlib's strongest level: each file version is compressed
// once and then served many times.
std::vector<std::uint8_t> gzip(std::span<const std::uint8_t> bytes);

}  // namespace veltrino::server
