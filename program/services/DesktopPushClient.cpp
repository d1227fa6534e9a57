/*
 * Gets push notes by long polling over HTTP. registerDevice() obtains an id and stores it,
 * listen() sends a poll with that id, and onPoll() delivers the notes and listens again, or falls
 * back to a retry or a new registration. All of it runs in HTTP and timer callbacks, which hold a
 * weak reference to alive_ and do nothing once the client is destroyed.
 */
#include "program/services/DesktopPushClient.h"

#include <algorithm>

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/platform/AlertDialogs.h"
#include "app/platform/HttpClient.h"
#include "engine/core/Trace.h"
#include "program/services/PushNoteText.h"

namespace veltrino::app {
namespace {

HttpRequest jsonPost(const std::string& url, const nlohmann::json& body) {
    HttpRequest request;
    request.url = url;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = body.dump();
    return request;
}

}  // namespace

DesktopPushClient::DesktopPushClient(HttpClient& http, engine::TimerQueue& timers, ProfileStore& store,
                                     AlertDialogs& dialogs, std::string relayBase, std::string senderId)
    : http_(http),
      timers_(timers),
      store_(store),
      dialogs_(dialogs),
      relayBase_(std::move(relayBase)),
      senderId_(std::move(senderId)) {}

DesktopPushClient::~DesktopPushClient() { retry_.cancel(); }

void DesktopPushClient::setEvents(Events events) { events_ = std::move(events); }
void DesktopPushClient::setResources(PushResources resources) { resources_ = std::move(resources); }
void DesktopPushClient::setVibration(bool on) { vibration_ = on; }
void DesktopPushClient::setShowWhileRunning(bool on) { showWhileRunning_ = on; }

void DesktopPushClient::prepareResources() {
    // The desktop plays no notification sounds and draws its own toast, so only the listening starts.
    if (!registrationId().empty()) listen();
}

// Read from the store on each call, so clearing the id there is enough to stop listen().
std::string DesktopPushClient::registrationId() const {
    return store_.text(profile_keys::pushRegistrationId);
}

void DesktopPushClient::registerDevice() {
    if (registering_) return;
    registering_ = true;
    http_.send(jsonPost(relayBase_ + "register", {{"senderId", senderId_}}),
               [this, alive = std::weak_ptr<char>(alive_)](const HttpResponse& response) {
                   if (alive.expired()) return;
                   registering_ = false;
                   // With exceptions off, a body that is not JSON yields a value that is no
                   // object, and so an empty id below.
                   const auto body = nlohmann::json::parse(response.body, nullptr, false);
                   const std::string id =
                       response.ok() && body.is_object() ? body.value("registrationId", "") : std::string();
                   if (id.empty()) {
                       // A 403 is final, since asking again with the same sender id would change
                       // nothing. Other failures are retried.
                       const bool refused = response.status == 403;
                       if (events_.error) {
                           events_.error(
                               refused ? PushError::Registration : PushError::Recoverable,
                               refused ? "the relay refused the sender id" : "no answer from the relay");
                       }
                       if (!refused) retryLater(&DesktopPushClient::registerDevice);
                       return;
                   }
                   // Stored before the event, so a handler that calls registrationId() already
                   // sees the new id.
                   store_.set(profile_keys::pushRegistrationId, ProfileValue(id));
                   if (events_.registered) events_.registered(id);
                   listen();
               });
}

// Registering and listening share one timer, so a new retry replaces the one waiting. The pauses
// run 1, 2, 4, 8, 16 and then 30 seconds, as 32 is cut to the limit. Only a successful poll sets
// them back to 1.
void DesktopPushClient::retryLater(void (DesktopPushClient::*step)()) {
    retry_.cancel();
    retry_ = timers_.start(retrySeconds_, [this, step, alive = std::weak_ptr<char>(alive_)] {
        if (!alive.expired()) (this->*step)();
    });
    retrySeconds_ = std::min(retrySeconds_ * 2, kLastRetrySeconds);
}

void DesktopPushClient::setActive(bool active) {
    active_ = active;
    // A registration under way calls listen() itself when it succeeds. Going inactive does not
    // abort the open poll; listen() just declines to send another.
    if (active_ && !listening_ && !registering_) listen();
}

void DesktopPushClient::listen() {
    const std::string id = registrationId();
    if (id.empty() || !active_) return;
    // Compared first, so an unchanged address causes no write.
    if (store_.text(profile_keys::pushRelayBase) != relayBase_)
        store_.set(profile_keys::pushRelayBase, ProfileValue(relayBase_));
    listening_ = true;
    http_.send(
        jsonPost(relayBase_ + "poll", {{"registrationId", id}, {"stream", stream_}, {"after", after_}}),
        [this, alive = std::weak_ptr<char>(alive_)](const HttpResponse& response) {
            if (!alive.expired()) onPoll(response.status, response.body, !response.error.empty());
        });
}

// Any outcome first ends the current poll; the status then decides what follows. An empty list of
// notes is also a success and leads straight to the next poll.
void DesktopPushClient::onPoll(int status, const std::string& body, bool transportFailed) {
    listening_ = false;
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (status == 200 && !transportFailed && json.is_object() && json.contains("notes")) {
        retrySeconds_ = kFirstRetrySeconds;
        stream_ = json.value("stream", "");
        // Must come before listen(), because it raises after_, which the next poll sends along.
        deliver(json["notes"]);
        return listen();
    }
    if (status == 403) {
        // The relay no longer knows this id (its key changed): register anew; the next account call
        // carries the new id.
        store_.set(profile_keys::pushRegistrationId, ProfileValue());
        // The position belongs to the old registration, so the new one starts from the beginning.
        stream_.clear();
        after_ = 0;
        if (events_.error)
            events_.error(PushError::Unregistered, "the relay does not know this registration");
        return registerDevice();
    }
    // No retry is needed here: setActive(true) starts listening again.
    if (status == 409 && !active_) return;  // the desktop notifier took over while in the background
    engine::trace(status == 409 ? "push: another copy of this profile is listening; trying again later"
                                : "push: the relay did not answer; trying again later");
    // If the game is in the background when the timer fires, listen() returns at once and the
    // retries end there.
    retryLater(&DesktopPushClient::listen);
}

void DesktopPushClient::deliver(const nlohmann::json& notes) {
    if (!notes.is_array() || notes.empty()) return;
    // Taking the maximum makes the order irrelevant: from 4, notes 5, 7 and 6 give 7. A note
    // without a seq counts as 0 and changes nothing.
    for (const auto& note : notes) after_ = std::max(after_, note.value("seq", std::uint64_t{0}));
    // Only the last note of a batch is shown, while the message event carries them all.
    if (showWhileRunning_) dialogs_.toast(pushNoteText(notes.back().value("kind", "")));
    if (events_.message) events_.message(nlohmann::json{{"notes", notes}});
}

}  // namespace veltrino::app
