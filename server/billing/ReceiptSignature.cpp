/*
 * Derives Ed25519 key pairs from seeds, signs text with them and checks signatures. SigningKey
 * holds raw bytes while verifySignature takes Base64, so the public half of a pair has to go
 * through toBase64 before it is used there. Verification decodes both inputs with fromBase64 and
 * checks their sizes before libsodium reads them.
 */
#include "server/billing/ReceiptSignature.h"

#include <sodium.h>

#include "server/auth/Sodium.h"

namespace veltrino::server {

namespace {

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string toBase64(std::string_view bytes) {
    constexpr int variant = sodium_base64_VARIANT_ORIGINAL;
    // The length includes the NUL that libsodium writes: a 64-byte signature needs 89 characters
    // here and ends up as 88.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytesOf(bytes), bytes.size(), variant);
    text.pop_back();  // the terminating NUL
    return text;
}

// Empty text gives an empty string, not nothing, so callers have to check the decoded size
// themselves.
std::optional<std::string> fromBase64(std::string_view text) {
    ensureSodium();
    // Room for each full group of four characters plus three bytes: 44 characters get 36 bytes,
    // enough for the 32 they encode.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Decoding stops at a foreign character without an error, so the end pointer is compared too;
    // even a trailing newline is refused.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

std::optional<SigningKey> signingKeyFromSeed(std::string_view seed) {
    // libsodium takes the seed as a bare pointer and reads a fixed 32 bytes, so a shorter one
    // would be read past its end.
    if (seed.size() != crypto_sign_SEEDBYTES) return std::nullopt;
    ensureSodium();
    SigningKey key;
    key.secret.resize(crypto_sign_SECRETKEYBYTES);
    key.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(key.publicKey.data()),
                             reinterpret_cast<unsigned char*>(key.secret.data()), bytesOf(seed));
    return key;
}

// The secret must have the full size signingKeyFromSeed gives it, as its length is not checked
// here. The same key and text give the same signature each time.
std::string sign(const SigningKey& key, std::string_view text) {
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, bytesOf(text),
                         text.size(), bytesOf(key.secret));
    return toBase64(signature);
}

bool verifySignature(std::string_view publicKeyBase64, std::string_view text,
                     std::string_view signatureBase64) {
    const auto publicKey = fromBase64(publicKeyBase64);
    const auto signature = fromBase64(signatureBase64);
    if (!publicKey || publicKey->size() != crypto_sign_PUBLICKEYBYTES || !signature ||
        signature->size() != crypto_sign_BYTES) {
        return false;
    }
    return crypto_sign_verify_detached(bytesOf(*signature), bytesOf(text), text.size(),
                                       bytesOf(*publicKey)) == 0;
}

}  // namespace veltrino::server
