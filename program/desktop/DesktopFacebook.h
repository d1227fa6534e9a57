#pragma once

#include <memory>
#include <string>

#include "program/services/GraphFacebook.h"

namespace veltrino::engine {
class LinkOpener;
}  // namespace veltrino::engine

namespace veltrino::app {

class LoopbackRedirect;

// The social service on the desktop, the way desktop programs sign in to web accounts: the login
// opens the Graph service's own sign-in page in the system browser, which comes back to a loopback
// address of this program with a one-time code; the code is traded for an access token.
class DesktopFacebook final : public GraphFacebook {
public:
    DesktopFacebook(HttpClient& http, engine::TimerQueue& timers, ProfileStore& store,
                    engine::LinkOpener& links, AlertDialogs& dialogs, Settings settings);
    ~DesktopFacebook() override;
    DesktopFacebook(const DesktopFacebook&) = delete;
    DesktopFacebook& operator=(const DesktopFacebook&) = delete;

    // Looks for the browser's return; the main loop calls it every iteration.
    void poll();

    void login(const std::vector<std::string>& readPermissions,
               std::function<void(const FacebookLogin&)> done) override;
    // The browser comes back to the loopback socket while the program runs.
    [[nodiscard]] bool signInReturned() const override { return false; }

private:
    struct PendingLogin;
    void cancelLogin() override;
    void finishLogin(FacebookLogin result);

    engine::LinkOpener& links_;
    std::unique_ptr<PendingLogin> pending_;
};

}  // namespace veltrino::app
