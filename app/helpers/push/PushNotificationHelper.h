#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/platform/PushClient.h"
#include "engine/core/Signal.h"
#include "engine/platform/Platform.h"

namespace veltrino::app {

class ProfileStore;

// Registers the device for push notifications once per run, keeps the registration id in the
// profile record for the account calls, and lets the games list refresh on a notification.
class PushNotificationHelper {
public:
    static PushNotificationHelper& getInstance();

    // Only getInstance() should make one; any other construction is noted in the debug trace.
    // (Tests make their own to start uninitialised.)
    PushNotificationHelper();

    // Start-up wiring: how to make the platform's push client, the profile record, the device and
    // the sender id from the settings. Takes effect at init().
    void useServices(PushClientFactory makeClient, ProfileStore& store, engine::Platform platform,
                     std::string senderId);

    // Once, from the sign-in screen; later calls do nothing. On an iPhone the platform brings remote
    // notifications by itself; a desktop imitating one listens at the relay all the same, keeps the
    // id as its iOS push id, and announces each note as the remote-notification event.
    void init();

    [[nodiscard]] bool alreadyInit() const { return alreadyInit_; }
    [[nodiscard]] PushClient* client() const { return client_.get(); }

    // Set by the games list while it is shown; called on every notification (Android).
    std::function<void()> handleRefreshFunction;
    // The platform's remote-notification event (iOS), which the games list listens to itself.
    engine::Signal<> remoteNotification;

private:
    struct FromGetInstance {};
    explicit PushNotificationHelper(FromGetInstance /*unused*/) {}

    void registered(const std::string& registrationId);
    void message();

    bool alreadyInit_ = false;
    PushClientFactory makeClient_;
    ProfileStore* store_ = nullptr;
    engine::Platform platform_;
    std::string senderId_;
    std::unique_ptr<PushClient> client_;
};

// The notification sounds, icons and count icons handed to the push client, in that order.
PushResources pushNotificationResources();

}  // namespace veltrino::app
