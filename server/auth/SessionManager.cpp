#include "server/auth/SessionManager.h"

#include <sodium.h>

#include <array>
#include <mutex>

#include "server/auth/Digest.h"
#include "server/auth/Sodium.h"
#include "server/store/Store.h"

namespace veltrino::server {

namespace {

constexpr std::size_t kTokenBytes = 32;
// Far more sessions than are in use at once; past it the memory starts over.
constexpr std::size_t kMaxRemembered = 50000;

}  // namespace

SessionManager::SessionManager(Store& store, std::chrono::steady_clock::duration remembered)
    : store_(store), remembered_(remembered) {
    ensureSodium();
}

// Only the digest of a token reaches the database, so a copy of it cannot be replayed as tokens.
std::string SessionManager::issue(std::int64_t uid) {
    std::array<unsigned char, kTokenBytes> random{};
    randombytes_buf(random.data(), random.size());
    std::string token = toHex(random.data(), random.size());
    store_.transact([&](StoreTransaction& tx) { tx.insertSession(hexDigest(token), uid); });
    return token;
}

std::optional<std::int64_t> SessionManager::rememberedDigest(const std::string& digest,
                                                             std::chrono::steady_clock::time_point now) {
    const std::shared_lock lock(mutex_);
    if (const auto found = known_.find(digest); found != known_.end() && now < found->second.until)
        return found->second.uid;
    return std::nullopt;
}

std::optional<std::int64_t> SessionManager::remembered(std::string_view token) {
    if (token.size() != kTokenBytes * 2) return std::nullopt;
    return rememberedDigest(hexDigest(token), std::chrono::steady_clock::now());
}

std::optional<std::int64_t> SessionManager::verify(std::string_view token) {
    if (token.size() != kTokenBytes * 2) return std::nullopt;
    std::string digest = hexDigest(token);
    const auto now = std::chrono::steady_clock::now();
    if (auto uid = rememberedDigest(digest, now)) return uid;
    const auto uid =
        inReadTransaction(store_, [&](StoreTransaction& tx) { return tx.sessionAccount(digest); });
    const std::unique_lock lock(mutex_);
    if (!uid) {
        known_.erase(digest);  // withdrawn since it was remembered
        return uid;
    }
    if (known_.size() >= kMaxRemembered) known_.clear();
    known_.insert_or_assign(std::move(digest), Known{*uid, now + remembered_});
    return uid;
}

}  // namespace veltrino::server
