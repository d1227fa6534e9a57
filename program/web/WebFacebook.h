#pragma once

#include <functional>
#include <string>
#include <vector>

#include "program/services/GraphFacebook.h"

namespace veltrino::app {

class WebPage;

// The social service in the browser, where nothing can listen for a redirect: the login leaves the
// game's page for the Graph service's sign-in page, which sends the browser back to the game's page
// with a one-time code and the state the login kept in the tab. The page that comes back trades the
// code for a token at once, and the login the welcome page starts for it gets the answer.
class WebFacebook final : public GraphFacebook {
public:
    static constexpr const char* kStateName = "veltrino.signInState";

    // Looks at the query the page was opened with for the sign-in page's answer.
    WebFacebook(HttpClient& http, engine::TimerQueue& timers, ProfileStore& store, AlertDialogs& dialogs,
                WebPage& page, Settings settings);

    void login(const std::vector<std::string>& readPermissions,
               std::function<void(const FacebookLogin&)> done) override;
    [[nodiscard]] bool signInReturned() const override { return returned_; }

private:
    void cancelLogin() override;
    void finish(const FacebookLogin& result);

    WebPage& page_;
    bool returned_ = false;
    bool redeeming_ = false;
    FacebookLogin brought_;  // what the return brought, for the first login after it
    std::vector<std::function<void(const FacebookLogin&)>> waiting_;
};

}  // namespace veltrino::app
