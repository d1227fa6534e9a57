#pragma once

#include <memory>
#include <string>

#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/ServiceContext.h"
#include "app/helpers/service/TimeoutHelper.h"

namespace veltrino::engine {
class Clock;
class ImageLoader;
class KeyboardFocus;
class TimerQueue;
}  // namespace veltrino::engine

namespace veltrino::app {

class AlertDialogs;
class HttpClient;
class ProfileStore;

// The process-wide services screens reach: made once at start-up (real ones in the program, fakes
// in scenario tests) and handed to every screen through RootClass.
struct AppServices {
    engine::Clock& clock;
    engine::TimerQueue& timers;
    HttpClient& http;
    // Pictures by address, fetched through `http`.
    engine::ImageLoader& images;
    ProfileStore& store;
    AlertDialogs& dialogs;
    // Which text input of the stage has the keyboard.
    engine::KeyboardFocus& keyboard;
    std::string gatewayUrl;
    bool developmentMode = false;

    [[nodiscard]] ServiceContext serviceContext() const;
    // A new game-service client, as each waiting screen and each retry makes.
    [[nodiscard]] std::unique_ptr<DatabaseHelper> databaseHelper() const;
    // A new request time-out with the game's retry button.
    [[nodiscard]] std::shared_ptr<TimeoutHelper> timeoutHelper(
        const engine::TextureRegion& retryButton) const;
};

}  // namespace veltrino::app
