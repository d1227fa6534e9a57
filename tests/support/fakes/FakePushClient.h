/*
 * Stands in for a push service in tests: setters store their last value for getters to read back,
 * and nothing is sent anywhere. Registration takes two steps, since registerDevice() only counts
 * the request and the test then replies through registered() or error(). Those two and message()
 * run the handlers last given to setEvents(), so that call has to come first.
 */
#pragma once

#include "app/platform/PushClient.h"

#include <string>
#include <vector>

namespace veltrino::support {

// A push client that records what the game asked of it; the test raises its events.
class FakePushClient final : public app::PushClient {
public:
    // Passing a registrationId starts the client as a device that already holds an id, with no
    // registered event raised.
    explicit FakePushClient(std::string senderId, std::string registrationId = {})
        : senderId_(std::move(senderId)), registrationId_(std::move(registrationId)) {}

    void setEvents(Events events) override { events_ = std::move(events); }
    void setResources(app::PushResources resources) override { resources_ = std::move(resources); }
    void setVibration(bool on) override { vibration_ = on; }
    void setShowWhileRunning(bool on) override { showWhileRunning_ = on; }
    void prepareResources() override { prepared_ = true; }
    [[nodiscard]] std::string registrationId() const override { return registrationId_; }
    void registerDevice() override { ++registrations_; }

    // The platform's answers.
    void registered(const std::string& id) {
        // Stored before the event goes out, so a handler that asks for registrationId() already
        // gets the new id.
        registrationId_ = id;
        events_.registered(id);
    }
    // The payload is an empty JSON object, so the handler gets no fields.
    void message() { events_.message(nlohmann::json::object()); }
    void error(app::PushError error) { events_.error(error, "from the test"); }

    [[nodiscard]] const std::string& senderId() const { return senderId_; }
    [[nodiscard]] const app::PushResources& resources() const { return resources_; }
    [[nodiscard]] bool vibration() const { return vibration_; }
    [[nodiscard]] bool showWhileRunning() const { return showWhileRunning_; }
    [[nodiscard]] bool prepared() const { return prepared_; }
    [[nodiscard]] int registrations() const { return registrations_; }

private:
    std::string senderId_;
    std::string registrationId_;
    Events events_;
    app::PushResources resources_;
    bool vibration_ = false;
    bool showWhileRunning_ = false;
    bool prepared_ = false;
    int registrations_ = 0;
};

}  // namespace veltrino::support
