/*
 * Keeps the two stages of a sign-in in memory: issueCode stores a short-lived code, redeem trades
 * it for a token, and check and revoke work on the stored tokens. Codes are erased once used or
 * stale, while tokens stay in their map and are only marked, which lets check tell a revoked token
 * from an unknown one.
 */
#include "graph/Grants.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace veltrino::graph {
namespace {

constexpr std::int64_t kCodeLifetimeSeconds = 600;

}  // namespace

// The hex buffer holds 65 characters because sodium_bin2hex also writes a terminating zero; the
// returned string takes the 64 digits only.
std::string randomSecret() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium failed to start");
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::array<char, 65> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    return {hex.data(), 64};
}

Grants::Grants(Clock clock, std::chrono::seconds tokenLifetime)
    : clock_(std::move(clock)), lifetime_(tokenLifetime) {}

std::int64_t Grants::now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(clock_().time_since_epoch()).count();
}

std::string Grants::issueCode(const std::string& personId, const std::string& appId,
                              const std::string& redirect) {
    // Stale codes go whenever a new one is made, so abandoned sign-ins cannot pile up.
    std::erase_if(codes_, [t = now()](const auto& entry) { return entry.second.expiresAt <= t; });
    std::string code = randomSecret();
    codes_[code] = Code{personId, appId, redirect, now() + kCodeLifetimeSeconds};
    return code;
}

std::optional<std::string> Grants::redeem(const std::string& code, const std::string& appId,
                                          const std::string& redirect) {
    const auto it = codes_.find(code);
    if (it == codes_.end()) return std::nullopt;
    // Copied because the erase below destroys the map entry, and its fields are still needed for
    // the checks and the token.
    const Code grant = it->second;
    codes_.erase(it);  // single use, even when the rest does not match
    if (grant.expiresAt <= now() || grant.appId != appId || grant.redirect != redirect) return std::nullopt;
    std::string token = randomSecret();
    tokens_[token] = Token{grant.personId, grant.appId, now() + lifetime_.count(), false};
    return token;
}

// Revoked is tested before expired, so a token that is both still reports the sign-out. The person
// id is filled in only for a valid token.
TokenCheck Grants::check(const std::string& token) const {
    const auto it = tokens_.find(token);
    if (it == tokens_.end()) return {};
    const Token& entry = it->second;
    if (entry.revoked) return {TokenState::Revoked, {}, entry.appId, entry.expiresAt};
    if (entry.expiresAt <= now()) return {TokenState::Expired, {}, entry.appId, entry.expiresAt};
    return {TokenState::Valid, entry.personId, entry.appId, entry.expiresAt};
}

// Works from the copy that check returns, then marks every unrevoked token with the same person
// and app, including ones that have already expired.
std::vector<std::string> Grants::revoke(const std::string& token) {
    const TokenCheck checked = check(token);
    if (checked.state != TokenState::Valid) return {};
    std::vector<std::string> revoked;
    for (auto& [key, entry] : tokens_) {
        if (entry.personId == checked.personId && entry.appId == checked.appId && !entry.revoked) {
            entry.revoked = true;
            revoked.push_back(key);
        }
    }
    return revoked;
}

}  // namespace veltrino::graph
