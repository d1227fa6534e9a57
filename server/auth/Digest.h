#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrino::server {

std::string toHex(const unsigned char* bytes, std::size_t size);

// A 256-bit BLAKE2b digest of the bytes, in hex.
std::string hexDigest(std::string_view bytes);

}  // namespace veltrino::server
