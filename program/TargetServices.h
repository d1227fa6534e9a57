#pragma once

#include <memory>

namespace veltrino::engine {
class LinkOpener;
class TimerQueue;
}  // namespace veltrino::engine

namespace veltrino::app {
class AlertDialogs;
class FacebookService;
class HttpClient;
class ProfileStore;
struct Settings;
}  // namespace veltrino::app

namespace veltrino::program {

// The outside services whose kind depends on where the game runs: the desktop's (program/desktop/)
// or the browser's (program/web/). The build compiles one of the two.
class TargetServices {
public:
    virtual ~TargetServices() = default;

    [[nodiscard]] virtual app::HttpClient& http() = 0;
    [[nodiscard]] virtual app::FacebookService& facebook() = 0;
    // Runs every main-loop iteration, before the timers.
    virtual void poll() = 0;
};

std::unique_ptr<TargetServices> makeTargetServices(const app::Settings& settings, engine::TimerQueue& timers,
                                                   app::ProfileStore& store, engine::LinkOpener& links,
                                                   app::AlertDialogs& dialogs);

}  // namespace veltrino::program
