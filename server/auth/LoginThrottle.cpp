/*
 * Slows down password guessing by keeping, for each account and each client address, a failure
 * count and the time before which no attempt may go ahead. A caller asks waitFor before checking a
 * password, then reports the outcome with failed or succeeded. Those three take the mutex; wait
 * and note rely on it being held already.
 */
#include "server/auth/LoginThrottle.h"

#include <algorithm>
#include <cctype>

namespace veltrino::server {
namespace {

// Far more keys than wrong passwords arrive in a quiet spell; past it the forgotten ones go, and
// when none is forgotten yet the oldest half does, so the memory stays bounded.
constexpr std::size_t kMostKeys = 100000;

// Lower case, so that spelling an account's name with other capitals does not start a fresh count.
// The unsigned char parameter matters because std::tolower is undefined for negative values.
std::string keyOf(std::string_view text) {
    std::string key(text);
    std::ranges::transform(key, key.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

}  // namespace

std::optional<LoginThrottle::Clock::duration> LoginThrottle::wait(Counts& counts, const Policy& policy,
                                                                  std::string_view key,
                                                                  Clock::time_point now) {
    const auto found = counts.find(keyOf(key));
    if (found == counts.end()) return std::nullopt;
    // Both conditions must hold, so a quiet spell cannot cut short a wait that is still running.
    if (now - found->second.last >= policy.forgetAfter && now >= found->second.notBefore) {
        counts.erase(found);
        return std::nullopt;
    }
    if (now >= found->second.notBefore) return std::nullopt;
    return found->second.notBefore - now;
}

void LoginThrottle::note(Counts& counts, const Policy& policy, std::string_view key, Clock::time_point now) {
    if (counts.size() >= kMostKeys) {
        std::erase_if(counts, [&](const auto& entry) {
            return now - entry.second.last >= policy.forgetAfter && now >= entry.second.notBefore;
        });
        if (counts.size() >= kMostKeys) counts.clear();
    }
    Count& count = counts[keyOf(key)];
    if (count.failures > 0 && now - count.last >= policy.forgetAfter && now >= count.notBefore) count = {};
    ++count.failures;
    count.last = now;
    // Tested before the growing wait, since a count that locks is also past the free ones.
    if (count.failures >= policy.lockAfter) {
        count.notBefore = now + policy.lock;
    } else if (count.failures > policy.free) {
        // 1 s, 2 s, 4 s ... up to the longest wait.
        const int doublings = std::min(count.failures - policy.free - 1, 16);
        count.notBefore =
            now + std::min<Clock::duration>(policy.firstWait * (1 << doublings), policy.longestWait);
    }
}

std::optional<std::chrono::seconds> LoginThrottle::waitFor(std::string_view account, std::string_view address,
                                                           Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    const auto byAccount = wait(accounts_, kPerAccount, account, now);
    // Callers without a known address are held back by account only, instead of sharing one count
    // under an empty key.
    const auto byAddress = address.empty() ? std::nullopt : wait(addresses_, kPerAddress, address, now);
    if (!byAccount && !byAddress) return std::nullopt;
    const Clock::duration longest =
        std::max(byAccount.value_or(Clock::duration{}), byAddress.value_or(Clock::duration{}));
    // Whole seconds, rounded up, so "try again in 0 seconds" is never said.
    return std::chrono::ceil<std::chrono::seconds>(longest);
}

void LoginThrottle::failed(std::string_view account, std::string_view address, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    note(accounts_, kPerAccount, account, now);
    if (!address.empty()) note(addresses_, kPerAddress, address, now);
}

void LoginThrottle::succeeded(std::string_view account) {
    const std::lock_guard lock(mutex_);
    accounts_.erase(keyOf(account));
}

}  // namespace veltrino::server
