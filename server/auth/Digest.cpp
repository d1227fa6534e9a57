/*
 * Turns raw bytes into lowercase hex and hashes byte strings through libsodium, so a digest comes
 * out as printable text.
 */
#include "server/auth/Digest.h"

#include <sodium.h>

#include <array>

#include "server/auth/Sodium.h"

namespace veltrino::server {

std::string toHex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex writes two digits per byte and a NUL, so 32 bytes need 65 characters here and
    // leave 64.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();  // the terminating NUL
    return hex;
}

std::string hexDigest(std::string_view bytes) {
    ensureSodium();
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), nullptr, 0);
    return toHex(digest.data(), digest.size());
}

}  // namespace veltrino::server
