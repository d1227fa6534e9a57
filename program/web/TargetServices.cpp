/*
 * Builds the browser's set of services: one object owns the HTTP client, the page and the Facebook
 * login, and lends the first two to the third.
 */
#include "program/TargetServices.h"
#include "app/core/Settings.h"
#include "program/web/BrowserPage.h"
#include "program/web/FetchHttpClient.h"
#include "program/web/WebFacebook.h"

namespace veltrino::program {
namespace {

// The browser's fetch, and the sign-in that leaves the page and comes back to it.
class WebServices final : public TargetServices {
public:
    WebServices(const app::Settings& settings, engine::TimerQueue& timers, app::ProfileStore& store,
                app::AlertDialogs& dialogs)
        : facebook_(http_, timers, store, dialogs, page_,
                    app::WebFacebook::Settings{settings.facebookAppId, settings.graphBase}) {}

    app::HttpClient& http() override { return http_; }
    app::FacebookService& facebook() override { return facebook_; }
    // Hands on the answers for facebook_ as well, since it was given this same client.
    void poll() override { http_.poll(); }

private:
    // Members are built in this order and destroyed in reverse. facebook_ comes last because its
    // constructor already reads the query from page_ and may start trading a code through http_.
    app::FetchHttpClient http_;
    app::BrowserPage page_;
    app::WebFacebook facebook_;
};

}  // namespace

std::unique_ptr<TargetServices> makeTargetServices(const app::Settings& settings, engine::TimerQueue& timers,
                                                   app::ProfileStore& store, engine::LinkOpener& /*links*/,
                                                   app::AlertDialogs& dialogs) {
    return std::make_unique<WebServices>(settings, timers, store, dialogs);
}

}  // namespace veltrino::program
