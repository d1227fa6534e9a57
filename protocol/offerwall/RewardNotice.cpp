/*
 * Computes the HMAC-SHA256 of a reward notice's body and turns it into a header value or checks
 * one against it. Both directions go through macOf, so the sender and the receiver sign the same
 * bytes.
 */
#include "protocol/offerwall/RewardNotice.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace veltrino::offerwall {

namespace {

using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

Mac macOf(std::string_view secret, std::string_view body) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(body.data()), body.size());
    Mac mac{};
    crypto_auth_hmacsha256_final(&state, mac.data());
    sodium_memzero(&state, sizeof state);
    return mac;
}

}  // namespace

std::string authorization(std::string_view secret, std::string_view body) {
    const Mac mac = macOf(secret, body);
    // Two digits for each byte and the NUL that sodium_bin2hex writes, where the append below
    // stops.
    std::array<char, crypto_auth_hmacsha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), mac.data(), mac.size());
    return std::string(kScheme) + hex.data();
}

bool signedBy(std::string_view secret, std::string_view body, std::string_view authorizationHeader) {
    // Anyone could compute a MAC under an empty secret, so an unset one verifies nothing.
    if (secret.empty() || !authorizationHeader.starts_with(kScheme)) return false;
    const std::string_view hex = authorizationHeader.substr(kScheme.size());
    Mac given{};
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium_hex2bin can succeed after stopping at a non-hex character, so
    // the length and end checks make sure all the digits were read.
    if (hex.size() != given.size() * 2 ||
        sodium_hex2bin(given.data(), given.size(), hex.data(), hex.size(), nullptr, &length, &end) != 0 ||
        length != given.size() || end != hex.data() + hex.size())
        return false;
    const Mac wanted = macOf(secret, body);
    return sodium_memcmp(given.data(), wanted.data(), given.size()) == 0;
}

}  // namespace veltrino::offerwall
