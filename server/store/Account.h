#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltrino::server {

// One player account. Empty text means "none" for the unique fields (username, email, fbid).
struct Account {
    std::int64_t uid = 0;
    std::string username;      // unique ignoring ASCII case
    std::string email;         // unique ignoring ASCII case
    std::string passwordHash;  // Argon2id string; empty for accounts that sign in with Facebook only
    std::string fbid;
    std::string name;
    std::string firstname;
    std::string icon;
    std::vector<std::string> androidPushIds;
    std::vector<std::string> iosPushIds;
    std::optional<std::int64_t> currentFreeCoins;   // none until the device first reports its coins
    std::optional<std::string> coinRegenStartDate;  // the device's date text, kept verbatim
    bool sawCoinSpecial = false;

    bool operator==(const Account&) const = default;
};

}  // namespace veltrino::server
