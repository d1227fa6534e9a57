#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/platform/PushClient.h"
#include "engine/time/TimerQueue.h"

namespace veltrino::app {

class AlertDialogs;
class HttpClient;
class ProfileStore;

// The push client on the desktop: registers with the game service's relay and keeps one poll open
// there, answered as soon as a notification comes. A lost connection is retried after a pause that
// doubles up to half a minute; nothing blocks and a dead relay never stops a frame. A notification
// shows as a toast (while the game runs, when asked to) and is handed on as a message event.
// Only a game in the foreground listens: in the background it lets the relay go to the desktop
// notifier (its newer poll takes over), so a note is shown once, as a toast or on the desktop.
class DesktopPushClient final : public PushClient {
public:
    static constexpr double kFirstRetrySeconds = 1;
    static constexpr double kLastRetrySeconds = 30;

    // relayBase ends with '/', e.g. "http://127.0.0.1:8080/push/".
    DesktopPushClient(HttpClient& http, engine::TimerQueue& timers, ProfileStore& store,
                      AlertDialogs& dialogs, std::string relayBase, std::string senderId);
    ~DesktopPushClient() override;
    DesktopPushClient(const DesktopPushClient&) = delete;
    DesktopPushClient& operator=(const DesktopPushClient&) = delete;

    void setEvents(Events events) override;
    void setResources(PushResources resources) override;
    void setVibration(bool on) override;
    void setShowWhileRunning(bool on) override;
    void prepareResources() override;
    [[nodiscard]] std::string registrationId() const override;
    void registerDevice() override;

    // The window gained or lost the focus: listening starts again or ends with the poll out.
    void setActive(bool active);

private:
    void listen();
    void retryLater(void (DesktopPushClient::*step)());
    void onPoll(int status, const std::string& body, bool transportFailed);
    void deliver(const nlohmann::json& notes);

    HttpClient& http_;
    engine::TimerQueue& timers_;
    ProfileStore& store_;
    AlertDialogs& dialogs_;
    std::string relayBase_;
    std::string senderId_;
    Events events_;
    PushResources resources_;
    bool vibration_ = false;
    bool showWhileRunning_ = false;
    bool listening_ = false;
    bool registering_ = false;
    bool active_ = true;
    std::string stream_;
    std::uint64_t after_ = 0;
    double retrySeconds_ = kFirstRetrySeconds;
    engine::TimerHandle retry_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace veltrino::app
