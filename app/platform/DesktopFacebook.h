#pragma once

#include <memory>
#include <string>

#include "app/platform/FacebookService.h"

namespace veltrino::engine {
class LinkOpener;
class TimerQueue;
}  // namespace veltrino::engine

namespace veltrino::app {

class AlertDialogs;
class HttpClient;
class LoopbackRedirect;
class ProfileStore;

// The social service on the desktop, the way desktop programs sign in to web accounts: the login
// opens the Graph service's own sign-in page in the system browser, which comes back to a loopback
// address of this program with a one-time code; the code is traded for an access token. The player's
// password goes to the sign-in page only; the game sees and keeps only the token (in the profile
// record, so the login survives restarts). The feed dialog is a confirmation in the game, then a
// post to the Graph service.
class DesktopFacebook final : public FacebookService {
public:
    struct Settings {
        std::string appId;
        std::string graphBase;  // ends with '/'
        double loginTimeoutSeconds = 300;
    };

    DesktopFacebook(HttpClient& http, engine::TimerQueue& timers, ProfileStore& store,
                    engine::LinkOpener& links, AlertDialogs& dialogs, Settings settings);
    ~DesktopFacebook() override;
    DesktopFacebook(const DesktopFacebook&) = delete;
    DesktopFacebook& operator=(const DesktopFacebook&) = delete;

    // Looks for the browser's return; the main loop calls it every iteration.
    void poll();

    [[nodiscard]] bool isSupported() const override;
    [[nodiscard]] bool isLoggedIn() const override;
    [[nodiscard]] std::string accessToken() const override;
    void login(const std::vector<std::string>& readPermissions,
               std::function<void(const FacebookLogin&)> done) override;
    void graphRequest(const std::string& path, const std::string& method, const GraphParameters& parameters,
                      std::function<void(const GraphReply&)> done) override;
    [[nodiscard]] std::string pictureAddress(const std::string& facebookId) const override;
    void closeLogin() override;
    void feedDialog(const GraphParameters& parameters, std::function<void(const FeedResult&)> done) override;

private:
    struct PendingLogin;
    void finishLogin(FacebookLogin result);
    void redeem(const std::string& code);
    template <class Result>
    void later(std::function<void(const Result&)> done, Result result);

    HttpClient& http_;
    engine::TimerQueue& timers_;
    ProfileStore& store_;
    engine::LinkOpener& links_;
    AlertDialogs& dialogs_;
    Settings settings_;
    std::unique_ptr<PendingLogin> pending_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// The Graph reply of one HTTP answer: the error code the service uses for token problems makes it
// TokenInvalid, with the reason it gives.
GraphReply graphReplyOf(int status, const std::string& body, const std::string& transportError);

}  // namespace veltrino::app
