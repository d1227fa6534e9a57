#pragma once

#include <memory>
#include <string>

#include "app/platform/FacebookService.h"
#include "engine/time/TimerQueue.h"

namespace veltrino::app {

class AlertDialogs;
class HttpClient;
class ProfileStore;

// The social service over the Graph service's HTTP API, whichever way the target signs in: Graph
// requests with the held token, the feed dialog as a confirmation in the game then a post, and the
// trade of a sign-in code for a token. The player's password goes to the sign-in page only; the game
// sees and keeps only the token (in the profile record, so the login survives restarts).
class GraphFacebook : public FacebookService {
public:
    struct Settings {
        std::string appId;
        std::string graphBase;  // ends with '/'
        double loginTimeoutSeconds = 300;
    };

    GraphFacebook(HttpClient& http, engine::TimerQueue& timers, ProfileStore& store, AlertDialogs& dialogs,
                  Settings settings);
    GraphFacebook(const GraphFacebook&) = delete;
    GraphFacebook& operator=(const GraphFacebook&) = delete;

    [[nodiscard]] bool isSupported() const override;
    [[nodiscard]] bool isLoggedIn() const override;
    [[nodiscard]] std::string accessToken() const override;
    void graphRequest(const std::string& path, const std::string& method, const GraphParameters& parameters,
                      std::function<void(const GraphReply&)> done) override;
    [[nodiscard]] std::string pictureAddress(const std::string& facebookId) const override;
    void closeLogin() override;
    void feedDialog(const GraphParameters& parameters, std::function<void(const FeedResult&)> done) override;

protected:
    // The sign-in page's address, coming back to `redirectUri` with `state`.
    [[nodiscard]] std::string signInPage(const std::vector<std::string>& readPermissions,
                                         const std::string& redirectUri, const std::string& state) const;
    // Trades the page's one-time code for a token: `done` gets the token, or none and why not.
    void redeem(const std::string& code, const std::string& redirectUri,
                std::function<void(const std::string& token, const std::string& problem)> done);
    // Holds the token from now on (in the profile record).
    void keepToken(const std::string& token);
    // Runs `done` with `result` from the timers, never inside the call.
    template <class Result>
    void later(std::function<void(const Result&)> done, Result result) {
        timers_.start(0, [done = std::move(done), result = std::move(result)] { done(result); });
    }
    // Ends a login under way, if there is one; closeLogin() calls it first.
    virtual void cancelLogin() = 0;

    [[nodiscard]] const Settings& settings() const { return settings_; }
    [[nodiscard]] engine::TimerQueue& timers() { return timers_; }
    [[nodiscard]] std::weak_ptr<char> alive() const { return alive_; }

private:
    HttpClient& http_;
    engine::TimerQueue& timers_;
    ProfileStore& store_;
    AlertDialogs& dialogs_;
    Settings settings_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// A random text for the sign-in's state field, which ties the page's answer to its request.
std::string signInState();

// The Graph reply of one HTTP answer: the error code the service uses for token problems makes it
// TokenInvalid, with the reason it gives.
GraphReply graphReplyOf(int status, const std::string& body, const std::string& transportError);

}  // namespace veltrino::app
