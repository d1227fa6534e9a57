#include "server/billing/SandboxKeyFile.h"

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
#include <string>

#include "server/auth/Sodium.h"

namespace veltrino::server {

namespace {

std::runtime_error fileError(const std::filesystem::path& file, const std::string& why) {
    return std::runtime_error("billing sandbox key " + file.string() + ": " + why);
}

void writeNewSeed(const std::filesystem::path& file) {
    ensureSodium();
    std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
    randombytes_buf(seed.data(), seed.size());
    const std::string text = toBase64({reinterpret_cast<const char*>(seed.data()), seed.size()}) + "\n";
    sodium_memzero(seed.data(), seed.size());
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // O_EXCL: two servers starting at once must not each write their own key.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return;
        throw fileError(file, std::strerror(errno));
    }
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) throw fileError(file, "cannot be written");
}

}  // namespace

SigningKey loadOrCreateSandboxKey(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) writeNewSeed(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw fileError(file, "cannot be read");
    std::string text{std::istreambuf_iterator<char>(in), {}};
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.pop_back();
    const auto seed = fromBase64(text);
    const auto key = seed ? signingKeyFromSeed(*seed) : std::nullopt;
    if (!key) throw fileError(file, "does not hold a Base64 32-byte seed");
    return *key;
}

}  // namespace veltrino::server
