/*
 * Starts one push client, files the registration id it reports in the profile record, and turns
 * each notification into a request to look again. useServices has to come before init, which makes
 * the client, hooks up its events and registers the device if it has no id yet. From then on
 * control comes back through the event handlers, where the platform decides which profile key is
 * written and which listener is told.
 */
#include "app/helpers/push/PushNotificationHelper.h"

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "engine/core/Trace.h"

namespace veltrino::app {
namespace {

const char* errorName(PushError error) {
    switch (error) {
        case PushError::General:
            return "error";
        case PushError::Unregistered:
            return "unregistered";
        case PushError::Recoverable:
            return "recoverable error";
        case PushError::Registration:
            return "registration error";
        case PushError::MissingResource:
            return "missing resource";
    }
    // Reached for a value outside the enumerators, which a switch without a default lets through.
    return "error";
}

}  // namespace

PushNotificationHelper& PushNotificationHelper::getInstance() {
    // Built on the first call through the private tagged constructor, so the trace of the public
    // one is not written.
    static PushNotificationHelper instance{FromGetInstance{}};
    return instance;
}

PushNotificationHelper::PushNotificationHelper() {
    engine::trace("PushNotificationHelper: constructed directly; use PushNotificationHelper::getInstance()");
}

void PushNotificationHelper::useServices(PushClientFactory makeClient, ProfileStore& store,
                                         engine::Platform platform, std::string senderId) {
    makeClient_ = std::move(makeClient);
    // Kept by address, so the store must outlive this helper's use of it.
    store_ = &store;
    platform_ = std::move(platform);
    senderId_ = std::move(senderId);
}

PushResources pushNotificationResources() {
    PushResources resources;
    for (int i = 1; i <= 3; ++i) {
        resources.sounds.push_back("gcm/sound0" + std::to_string(i) + ".mp3");
        resources.icons.push_back("gcm/icon0" + std::to_string(i) + ".png");
    }
    for (int i = 0; i <= 9; ++i) resources.countIcons.push_back("gcm/" + std::to_string(i) + ".png");
    return resources;
}

void PushNotificationHelper::init() {
    if (alreadyInit_) return;
    // Set before the services are checked, so an init without a client factory or store also
    // counts as the one run and wiring them afterwards has no effect.
    alreadyInit_ = true;
    if (!makeClient_ || store_ == nullptr) {
        engine::trace("PushNotificationHelper: no push client on this device");
        return;
    }
    client_ = makeClient_(senderId_);
    // The handlers are in place before registerDevice, so an id or error it reports finds them.
    // Two of them capture this, so the helper must stay alive and in place while the client can
    // call back.
    client_->setEvents({[this](const std::string& id) { registered(id); },
                        [this](const nlohmann::json&) { message(); },
                        [](PushError error, const std::string& detail) {
                            engine::trace(std::string("push ") + errorName(error) + ": " + detail);
                        }});
    client_->setResources(pushNotificationResources());
    client_->setVibration(true);
    client_->setShowWhileRunning(true);
    client_->prepareResources();
    // An id from an earlier registration is already in the store: nothing is written anew.
    if (client_->registrationId().empty()) client_->registerDevice();
}

void PushNotificationHelper::registered(const std::string& registrationId) {
    // Replaces the whole stored list with this one id; it is an array because DatabaseHelper reads
    // the key as a list when it adds push ids to account calls.
    store_->set(platform_.isIos() ? profile_keys::iOSPushNotifyIds : profile_keys::androidPushNotifyIds,
                ProfileValue(ProfileValue::Array{ProfileValue(registrationId)}));
}

void PushNotificationHelper::message() {
    // The notification's content is not read: any notification means "look again".
    if (platform_.isIos()) {
        remoteNotification.emit();
    } else if (handleRefreshFunction) {
        // Empty while no games list is shown, and calling an empty std::function would throw.
        handleRefreshFunction();
    }
}

}  // namespace veltrino::app
