#pragma once

#include "app/helpers/service/GameServiceLink.h"

#include <memory>

namespace veltrino::engine {
class AppActivation;
class Clock;
class ImageLoader;
class KeyboardFocus;
class LinkOpener;
class NativeWindow;
class Random;
class SoundPlayer;
class TimerQueue;
struct Platform;
struct TextureRegion;
}  // namespace veltrino::engine

namespace veltrino::app {

class AdsPurchasesHelper;
class AlertDialogs;
class AnalyticsHelper;
class CurrentGameManager;
class DatabaseHelper;
class FacebookService;
class HttpClient;
class ProfileStore;
class PushNotificationHelper;
class TimeoutHelper;
struct Settings;

// The game service as a screen uses it: a new client per wait and per retry, each wait with its
// time-out and retry button.
struct GameServiceAccess {
    GameServiceLink link;
    engine::TimerQueue& timers;
    AlertDialogs& dialogs;

    [[nodiscard]] std::unique_ptr<DatabaseHelper> databaseHelper() const;
    [[nodiscard]] std::shared_ptr<TimeoutHelper> timeoutHelper(
        const engine::TextureRegion& retryButton) const;
};

// The device the game runs on and its window.
struct DeviceServices {
    engine::Clock& clock;
    engine::TimerQueue& timers;
    // Which text input of the stage has the keyboard.
    engine::KeyboardFocus& keyboard;
    engine::NativeWindow& window;
    engine::SoundPlayer& sounds;
    // The app coming to the foreground and leaving it.
    engine::AppActivation& activation;
    // Everything drawn at random, so a seeded run replays.
    engine::Random& random;
    // iOS or Android, which the desktop imitates.
    const engine::Platform& platform;
};

// What lies outside the game: the web, and the dialogs and toasts the player answers.
struct OutsideServices {
    HttpClient& http;
    // Pictures by address, fetched through `http`.
    engine::ImageLoader& images;
    AlertDialogs& dialogs;
    // Web and store pages, mail and shares, in the device's own apps.
    engine::LinkOpener& links;
    // The addresses and identifiers of the outside services.
    const Settings& settings;
    // Login, Graph requests and the feed dialog; none where the program has no social service.
    FacebookService* facebook{};
};

// The game's one-per-process instances: the composition root takes them from getInstance() (a test
// may hand its own), and screens get them from here, never from getInstance().
struct GameWide {
    // The open game, which the lobby fills and the board and the turn-flow screens read and update.
    CurrentGameManager& game;
    // Bonus coins, ads, the offer wall and coin packs.
    AdsPurchasesHelper& coins;
    AnalyticsHelper& analytics;
    PushNotificationHelper& push;
};

// The process-wide services, by concern: made once at start-up before the game (real ones in the
// program, fakes in scenario tests); RootClass hands each screen the parts it uses.
struct AppServices {
    GameServiceAccess gameService;
    DeviceServices device;
    ProfileStore& store;
    OutsideServices outside;
    GameWide gameWide;
};

}  // namespace veltrino::app
