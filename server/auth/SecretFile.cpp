/*
 * Loads a 32-byte secret from a Base64 text file, creating the file first when it is absent.
 * Creating and loading are separate steps: writeNewSecret hands nothing back, and
 * loadOrCreateSecret then reads the file, so a new secret passes the same checks as an old one.
 * Failures to open, write or decode the file are worded by fileError.
 */
#include "server/auth/SecretFile.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "server/auth/Sodium.h"

namespace veltrino::server {
namespace {

constexpr std::size_t kSecretBytes = 32;

std::runtime_error fileError(std::string_view what, const std::filesystem::path& file,
                             const std::string& why) {
    return std::runtime_error(std::string(what) + " " + file.string() + ": " + why);
}

void writeNewSecret(const std::filesystem::path& file, std::string_view what) {
    ensureSodium();
    std::array<unsigned char, kSecretBytes> secret{};
    randombytes_buf(secret.data(), secret.size());
    // The encoded length counts the NUL: 32 bytes make 44 characters, so the array holds 45.
    std::array<char, sodium_base64_ENCODED_LEN(kSecretBytes, sodium_base64_VARIANT_ORIGINAL)> base64{};
    sodium_bin2base64(base64.data(), base64.size(), secret.data(), secret.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    const std::string text = std::string(base64.data()) + "\n";
    sodium_memzero(secret.data(), secret.size());
    // A bare file name has an empty parent path, which names no directory to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // O_EXCL: two servers starting at once must not each write their own secret.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        // Losing the race is no error: the other creator's file stands and the secret made here is
        // dropped.
        if (errno == EEXIST) return;
        throw fileError(what, file, std::strerror(errno));
    }
    // A short write counts as a failure, and fsync has to succeed before the secret is put to use.
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) throw fileError(what, file, "cannot be written");
}

}  // namespace

std::string loadOrCreateSecret(const std::filesystem::path& file, std::string_view what) {
    if (!std::filesystem::exists(file)) writeNewSecret(file, what);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw fileError(what, file, "cannot be read");
    std::string text{std::istreambuf_iterator<char>(in), {}};
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.pop_back();
    ensureSodium();
    // The spare byte lets a 33-byte value decode and then fail the length check; longer ones
    // already fail in the decoder.
    std::string secret(kSecretBytes + 1, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    const bool decoded =
        sodium_base642bin(reinterpret_cast<unsigned char*>(secret.data()), secret.size(), text.data(),
                          text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) == 0;
    // Given an end pointer, the decoder stops quietly at the first character outside the alphabet,
    // so without the comparison a valid secret followed by other text would be accepted.
    if (!decoded || end != text.data() + text.size() || length != kSecretBytes)
        throw fileError(what, file, "does not hold a Base64 32-byte secret");
    secret.resize(kSecretBytes);
    return secret;
}

}  // namespace veltrino::server
