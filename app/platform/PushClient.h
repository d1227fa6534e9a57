#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace veltrino::app {

enum class PushError { General, Unregistered, Recoverable, Registration, MissingResource };

// Files the platform shows and plays with a notification.
struct PushResources {
    std::vector<std::string> sounds;
    std::vector<std::string> icons;
    std::vector<std::string> countIcons;
};

// The device's push client, as the game asks things of it. Events arrive later on the UI thread.
class PushClient {
public:
    struct Events {
        std::function<void(const std::string& registrationId)> registered;
        std::function<void(const nlohmann::json& content)> message;
        std::function<void(PushError error, const std::string& detail)> error;
    };

    virtual ~PushClient() = default;

    virtual void setEvents(Events events) = 0;
    virtual void setResources(PushResources resources) = 0;
    virtual void setVibration(bool on) = 0;
    virtual void setShowWhileRunning(bool on) = 0;
    // Checks the resources and starts listening when the device is already registered.
    virtual void prepareResources() = 0;
    // Empty when not registered.
    [[nodiscard]] virtual std::string registrationId() const = 0;
    virtual void registerDevice() = 0;
};

// Makes the platform's push client for a sender id.
using PushClientFactory = std::function<std::unique_ptr<PushClient>(const std::string& senderId)>;

}  // namespace veltrino::app
