#include "server/auth/SessionManager.h"

#include <sodium.h>

#include <algorithm>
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
// A session's last use is written again only when this much older, so a busy session costs one
// write an hour, not one a call.
constexpr std::chrono::seconds kMostUseWrites = std::chrono::hours(1);

}  // namespace

SessionManager::SessionManager(Store& store, std::chrono::seconds lifetime, std::chrono::seconds remembered,
                               WallClock clock)
    : store_(store), lifetime_(lifetime), remembered_(remembered), clock_(std::move(clock)) {
    ensureSodium();
}

// Only the digest of a token reaches the database, so a copy of it cannot be replayed as tokens.
std::string SessionManager::issue(std::int64_t uid) {
    std::array<unsigned char, kTokenBytes> random{};
    randombytes_buf(random.data(), random.size());
    std::string token = toHex(random.data(), random.size());
    store_.transact(
        [&](StoreTransaction& tx) { tx.insertSession(hexDigest(token), uid, epochSeconds(clock_())); });
    return token;
}

std::optional<std::int64_t> SessionManager::rememberedDigest(const std::string& digest,
                                                             std::chrono::system_clock::time_point at) {
    const std::shared_lock lock(mutex_);
    if (const auto found = known_.find(digest); found != known_.end() && at < found->second.until)
        return found->second.uid;
    return std::nullopt;
}

std::optional<std::int64_t> SessionManager::remembered(std::string_view token) {
    if (token.size() != kTokenBytes * 2) return std::nullopt;
    return rememberedDigest(hexDigest(token), clock_());
}

std::optional<std::int64_t> SessionManager::verify(std::string_view token) {
    if (token.size() != kTokenBytes * 2) return std::nullopt;
    std::string digest = hexDigest(token);
    const auto at = clock_();
    if (auto uid = rememberedDigest(digest, at)) return uid;
    const auto stored =
        inReadTransaction(store_, [&](StoreTransaction& tx) { return tx.storedSession(digest); });
    const std::int64_t nowSeconds = epochSeconds(at);
    const bool expired = stored && nowSeconds - stored->usedAt >= lifetime_.count();
    if (expired) store_.transact([&](StoreTransaction& tx) { tx.deleteSession(digest); });
    const auto touchAfter = std::min<std::chrono::seconds>(lifetime_ / 10, kMostUseWrites);
    if (stored && !expired && nowSeconds - stored->usedAt >= touchAfter.count())
        store_.transact([&](StoreTransaction& tx) { tx.touchSession(digest, nowSeconds); });

    const std::unique_lock lock(mutex_);
    if (!stored || expired) {
        known_.erase(digest);  // withdrawn or expired since it was remembered
        return std::nullopt;
    }
    if (known_.size() >= kMaxRemembered) known_.clear();
    // Remembered no longer than it has left to live.
    const auto until = std::min(at + remembered_, at + lifetime_);
    known_.insert_or_assign(std::move(digest), Known{stored->uid, until});
    return stored->uid;
}

void SessionManager::revoke(std::string_view token) {
    if (token.size() != kTokenBytes * 2) return;
    const std::string digest = hexDigest(token);
    {
        const std::unique_lock lock(mutex_);
        known_.erase(digest);
    }
    store_.transact([&](StoreTransaction& tx) { tx.deleteSession(digest); });
}

}  // namespace veltrino::server
