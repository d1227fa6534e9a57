#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltrino::server {

// Ed25519 over a receipt's exact bytes. Keys and signatures travel as standard Base64.
struct SigningKey {
    std::string secret;     // libsodium's 64-byte secret key (seed and public half)
    std::string publicKey;  // 32 bytes
};

// The key pair of a 32-byte seed; nothing for a seed of another size.
std::optional<SigningKey> signingKeyFromSeed(std::string_view seed);

std::string sign(const SigningKey& key, std::string_view text);  // Base64 signature

// False for a malformed key or signature as well as for one that does not match.
bool verifySignature(std::string_view publicKeyBase64, std::string_view text,
                     std::string_view signatureBase64);

std::string toBase64(std::string_view bytes);
std::optional<std::string> fromBase64(std::string_view text);

}  // namespace veltrino::server
