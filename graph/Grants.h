#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace veltrino::graph {

using Clock = std::function<std::chrono::system_clock::time_point()>;

enum class TokenState { Valid, Unknown, Expired, Revoked };

struct TokenCheck {
    TokenState state = TokenState::Unknown;
    std::string personId;  // set when Valid
    std::string appId;     // the app the token was issued to, set for every known token
    std::int64_t expiresAt = 0;
};

// Sign-in codes and access tokens. A code is handed to the redirect address once the person has
// signed in; the program behind that address trades it, once and within minutes, for a token bound
// to the same app id and address. Tokens expire, and a revoked token stays refused (not "unknown")
// so that clients can tell the player why.
class Grants {
public:
    Grants(Clock clock, std::chrono::seconds tokenLifetime);

    std::string issueCode(const std::string& personId, const std::string& appId, const std::string& redirect);
    // The new token, or nothing for an unknown, used, stale or mismatched code.
    std::optional<std::string> redeem(const std::string& code, const std::string& appId,
                                      const std::string& redirect);

    [[nodiscard]] TokenCheck check(const std::string& token) const;
    // Revokes every token of the token's person for its app (what a sign-out of the app does) and
    // answers those tokens; none when the token was not valid.
    std::vector<std::string> revoke(const std::string& token);

    [[nodiscard]] std::chrono::seconds tokenLifetime() const { return lifetime_; }

    struct Token {
        std::string personId;
        std::string appId;
        std::int64_t expiresAt = 0;  // seconds since the epoch
        bool revoked = false;
    };
    // For the state file.
    [[nodiscard]] const std::map<std::string, Token>& tokens() const { return tokens_; }
    void restore(std::map<std::string, Token> tokens) { tokens_ = std::move(tokens); }

private:
    struct Code {
        std::string personId;
        std::string appId;
        std::string redirect;
        std::int64_t expiresAt = 0;
    };
    [[nodiscard]] std::int64_t now() const;

    Clock clock_;
    std::chrono::seconds lifetime_;
    std::map<std::string, Code> codes_;
    std::map<std::string, Token> tokens_;
};

// 32 random bytes as hex, from the system's secure generator.
std::string randomSecret();

}  // namespace veltrino::graph
