#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace veltrino::app {

struct FacebookLogin {
    enum class Outcome { LoggedIn, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    std::string error;  // why it failed, for the debug trace
};

// A Graph answer. `body` is the reply object: the data asked for, or {"error": {...}}. Nothing at
// all (a lost connection, a reply that is not JSON) is an empty body.
struct GraphReply {
    enum class Problem { None, TokenInvalid, Refused, NoAnswer };
    Problem problem = Problem::None;
    std::string reason;  // for TokenInvalid: "expired", "revoked" or "invalid"
    nlohmann::json body;
};

struct FeedResult {
    enum class Outcome { Posted, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    std::string postId;
};

using GraphParameters = std::map<std::string, std::string>;

// The social service as the screens use it. Every callback runs later on the UI thread, never
// inside the call that started it; callers bind them through their screen's lifetime token.
class FacebookService {
public:
    virtual ~FacebookService() = default;

    [[nodiscard]] virtual bool isSupported() const = 0;
    // An access token is held (the login survives restarts).
    [[nodiscard]] virtual bool isLoggedIn() const = 0;
    [[nodiscard]] virtual std::string accessToken() const = 0;

    virtual void login(const std::vector<std::string>& readPermissions,
                       std::function<void(const FacebookLogin&)> done) = 0;
    // The program was opened by the sign-in page coming back (a page that left for it and was sent
    // back): the next login() finishes that sign-in instead of starting one.
    [[nodiscard]] virtual bool signInReturned() const = 0;
    virtual void graphRequest(const std::string& path, const std::string& method,
                              const GraphParameters& parameters,
                              std::function<void(const GraphReply&)> done) = 0;
    // The Graph base address, the id, then "/picture".
    [[nodiscard]] virtual std::string pictureAddress(const std::string& facebookId) const = 0;
    // Ends the login and forgets its token.
    virtual void closeLogin() = 0;
    // name, link, picture, caption, description, and `to` for a friend's wall.
    virtual void feedDialog(const GraphParameters& parameters,
                            std::function<void(const FeedResult&)> done) = 0;
};

}  // namespace veltrino::app
