/*
 * Bundles the desktop's HTTP client and Facebook login behind TargetServices, with both driven by
 * a single poll(). The login sends its requests through the same client that http() hands out.
 */
#include "program/TargetServices.h"
#include "app/core/Settings.h"
#include "program/desktop/CurlHttpClient.h"
#include "program/desktop/DesktopFacebook.h"

namespace veltrino::program {
namespace {

// libcurl, and the sign-in through the system browser back to a loopback socket.
class DesktopServices final : public TargetServices {
public:
    DesktopServices(const app::Settings& settings, engine::TimerQueue& timers, app::ProfileStore& store,
                    engine::LinkOpener& links, app::AlertDialogs& dialogs)
        : facebook_(http_, timers, store, links, dialogs,
                    app::DesktopFacebook::Settings{settings.facebookAppId, settings.graphBase}) {}

    app::HttpClient& http() override { return http_; }
    app::FacebookService& facebook() override { return facebook_; }
    void poll() override {
        // HTTP goes first, so a code exchange that has just finished ends its login before the
        // login itself is polled.
        http_.poll();
        facebook_.poll();
    }

private:
    // Must be declared before facebook_, which takes a reference to it on construction and is
    // destroyed before it.
    app::CurlHttpClient http_;
    app::DesktopFacebook facebook_;
};

}  // namespace

std::unique_ptr<TargetServices> makeTargetServices(const app::Settings& settings, engine::TimerQueue& timers,
                                                   app::ProfileStore& store, engine::LinkOpener& links,
                                                   app::AlertDialogs& dialogs) {
    return std::make_unique<DesktopServices>(settings, timers, store, links, dialogs);
}

}  // namespace veltrino::program
