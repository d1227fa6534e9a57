#include "server/auth/SessionManager.h"

#include <sodium.h>

#include <array>

#include "server/auth/Sodium.h"
#include "server/store/Store.h"

namespace veltrino::server {

namespace {

constexpr std::size_t kTokenBytes = 32;

std::string toHex(const unsigned char* bytes, std::size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

// Only this digest reaches the database, so a copy of it cannot be replayed as tokens.
std::string tokenHash(std::string_view token) {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return toHex(digest.data(), digest.size());
}

}  // namespace

SessionManager::SessionManager(Store& store) : store_(store) { ensureSodium(); }

std::string SessionManager::issue(std::int64_t uid) {
    std::array<unsigned char, kTokenBytes> random{};
    randombytes_buf(random.data(), random.size());
    std::string token = toHex(random.data(), random.size());
    store_.transact([&](StoreTransaction& tx) { tx.insertSession(tokenHash(token), uid); });
    return token;
}

std::optional<std::int64_t> SessionManager::verify(std::string_view token) {
    if (token.size() != kTokenBytes * 2) return std::nullopt;
    return inTransaction(store_, [&](StoreTransaction& tx) { return tx.sessionAccount(tokenHash(token)); });
}

}  // namespace veltrino::server
