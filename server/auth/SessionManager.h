#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrino::server {

class Store;

// Session tokens: 256 random bits handed to the client, kept only as a hash in the store so a
// copy of the database hands out no sessions. They survive restarts.
class SessionManager {
public:
    explicit SessionManager(Store& store);

    // A fresh token for the account.
    std::string issue(std::int64_t uid);

    // The account a token was issued for, or nothing for an unknown or malformed token.
    std::optional<std::int64_t> verify(std::string_view token);

private:
    Store& store_;
};

}  // namespace veltrino::server
