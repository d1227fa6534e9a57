#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/helpers/store/GameLock.h"

namespace veltrino::app {
class HttpClient;
}

namespace veltrino::notify {

// A profile signed in on this machine, as its game left it: where the relay is and the id it polls.
struct SignedInProfile {
    std::filesystem::path folder;
    std::string relayBase;  // ends with '/'
    std::string registrationId;
    std::string username;  // names the player when several share the desktop; may be empty
};

// How a notification reaches the desktop. A click runs `opened` later, on the notifier's thread.
class DesktopNotifications {
public:
    virtual ~DesktopNotifications() = default;
    virtual void show(const std::string& title, const std::string& body, std::function<void()> opened) = 0;
};

// The notifier's whole logic, driven by tick(): it keeps one poll open at the push relay for every
// signed-in profile whose game is closed or in the background, shows what arrives on the desktop,
// and leaves a profile to its game while that game has the focus (the game shows a toast then). The
// relay takes a newer poll for the same id over an older one, so game and notifier hand the relay
// back and forth without losing a note: a note is acknowledged only by the one that showed it.
class Notifier {
public:
    struct Uses {
        app::HttpClient& http;
        DesktopNotifications& desktop;
        std::function<std::vector<SignedInProfile>()> findProfiles;
        std::function<app::GameLock::Seen(const std::filesystem::path&)> lookAtGame;
        std::function<void(const std::filesystem::path&)> openGame;  // on its games list
    };
    static constexpr double kRescanSeconds = 5;
    static constexpr double kFirstRetrySeconds = 1, kLastRetrySeconds = 30;

    explicit Notifier(Uses uses);
    ~Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // `now` in seconds on any steady clock.
    void tick(double now);

private:
    struct Listener {
        SignedInProfile profile;
        std::string stream;
        std::uint64_t after = 0;
        bool polling = false;
        bool refused = false;  // the relay does not know this id: wait for a new one
        double nextPoll = 0;
        double retrySeconds = kFirstRetrySeconds;
    };

    void rescan(double now);
    void startPoll(Listener& listener);
    void answered(const std::string& key, int status, const std::string& body, bool failed);
    void show(const Listener& listener, const std::string& kind);

    Uses uses_;
    double now_ = 0;
    double nextScan_ = 0;
    std::map<std::string, Listener> listeners_;  // by profile folder
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace veltrino::notify
