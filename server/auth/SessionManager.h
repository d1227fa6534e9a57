#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/store/WallClock.h"

namespace veltrino::server {

class Store;

// Session tokens: 256 random bits handed to the client, kept only as a hash in the store so a
// copy of the database hands out no sessions. They survive restarts, and end when unused for their
// lifetime (each use starts it again) or when revoked.
class SessionManager {
public:
    static constexpr std::chrono::seconds kLifetime = std::chrono::hours(24 * 30);
    // A token once found in the store is answered from memory for this long, so most calls need
    // no database work for their session.
    static constexpr std::chrono::seconds kRemembered{60};

    explicit SessionManager(Store& store, std::chrono::seconds lifetime = kLifetime,
                            std::chrono::seconds remembered = kRemembered,
                            WallClock clock = systemWallClock());

    // A fresh token for the account.
    std::string issue(std::int64_t uid);

    // The account a token was issued for, or nothing for an unknown, expired or malformed token. A
    // token unknown here is looked up in the store every time, so one issued by another process
    // counts at once; one withdrawn from the store stops counting within the remembered time.
    std::optional<std::int64_t> verify(std::string_view token);
    // The same from memory only: nothing for a token not remembered now, whatever the store says.
    std::optional<std::int64_t> remembered(std::string_view token);
    // Ends the token's session at once (a log-out); nothing happens for an unknown token.
    void revoke(std::string_view token);

private:
    struct Known {
        std::int64_t uid;
        std::chrono::system_clock::time_point until;
    };

    std::optional<std::int64_t> rememberedDigest(const std::string& digest,
                                                 std::chrono::system_clock::time_point now);
    Store& store_;
    std::chrono::seconds lifetime_;
    std::chrono::seconds remembered_;
    WallClock clock_;
    std::shared_mutex mutex_;                       // guards known_
    std::unordered_map<std::string, Known> known_;  // by token digest
};

}  // namespace veltrino::server
