#include "server/auth/SessionManager.h"

#include <sodium.h>

#include <array>

#include "server/auth/Digest.h"
#include "server/auth/Sodium.h"
#include "server/store/Store.h"

namespace veltrino::server {

namespace {

constexpr std::size_t kTokenBytes = 32;

}  // namespace

SessionManager::SessionManager(Store& store) : store_(store) { ensureSodium(); }

// Only the digest of a token reaches the database, so a copy of it cannot be replayed as tokens.
std::string SessionManager::issue(std::int64_t uid) {
    std::array<unsigned char, kTokenBytes> random{};
    randombytes_buf(random.data(), random.size());
    std::string token = toHex(random.data(), random.size());
    store_.transact([&](StoreTransaction& tx) { tx.insertSession(hexDigest(token), uid); });
    return token;
}

std::optional<std::int64_t> SessionManager::verify(std::string_view token) {
    if (token.size() != kTokenBytes * 2) return std::nullopt;
    return inReadTransaction(store_,
                             [&](StoreTransaction& tx) { return tx.sessionAccount(hexDigest(token)); });
}

}  // namespace veltrino::server
