/*
 * Polls a relay for each signed-in profile and turns the answers into desktop notifications.
 * tick() rescans the profiles at intervals and starts a poll for each listener that is free, due
 * and not focused; the HTTP callback brings the reply to answered(), which shows a note, stops the
 * listener or sets a later retry. State between these steps lives in the listeners map, and
 * callbacks find their listener again by key because a rescan rebuilds the map. No lock guards it,
 * so ticks and callbacks must run on one thread.
 */
#include "notify/Notifier.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/platform/HttpClient.h"
#include "program/services/PushNoteText.h"

namespace veltrino::notify {

Notifier::Notifier(Uses uses) : uses_(std::move(uses)) {}

Notifier::~Notifier() = default;

void Notifier::tick(double now) {
    now_ = now;
    if (now_ >= nextScan_) rescan(now_);
    for (auto& [key, listener] : listeners_) {
        if (listener.polling || listener.refused || now_ < listener.nextPoll) continue;
        // nextPoll stays as it is, so polling starts on the first tick after the game loses focus.
        if (uses_.lookAtGame(listener.profile.folder) == app::GameLock::Seen::Focused) continue;
        startPoll(listener);
    }
}

void Notifier::rescan(double now) {
    nextScan_ = now + kRescanSeconds;
    // Profiles no longer found are left behind in the old map and vanish with it; a reply still on
    // its way to one finds no key and is ignored.
    std::map<std::string, Listener> found;
    for (SignedInProfile& profile : uses_.findProfiles()) {
        const std::string key = profile.folder.string();
        auto known = listeners_.find(key);
        // A profile that kept its id keeps its place in the relay's queue; a new id starts afresh.
        if (known != listeners_.end() && known->second.profile.registrationId == profile.registrationId &&
            known->second.profile.relayBase == profile.relayBase) {
            // Takes over a changed username. The listener moves as a whole, so a poll under way
            // still counts as polling and no second one is started.
            known->second.profile = std::move(profile);
            found.emplace(key, std::move(known->second));
        } else {
            Listener fresh;
            fresh.profile = std::move(profile);
            found.emplace(key, std::move(fresh));
        }
    }
    listeners_ = std::move(found);
}

void Notifier::startPoll(Listener& listener) {
    // Cleared only in answered(), which keeps each listener to one open poll.
    listener.polling = true;
    app::HttpRequest request;
    request.url = listener.profile.relayBase + "poll";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = nlohmann::json{{"registrationId", listener.profile.registrationId},
                                  {"stream", listener.stream},
                                  {"after", listener.after}}
                       .dump();
    // Holds the key and a weak pointer, not the listener: the map may be rebuilt before the reply
    // comes, and once the notifier is gone the expired pointer keeps the callback from touching
    // it.
    uses_.http.send(std::move(request),
                    [this, key = listener.profile.folder.string(),
                     alive = std::weak_ptr<char>(alive_)](const app::HttpResponse& answer) {
                        if (!alive.expired())
                            answered(key, answer.status, answer.body, !answer.error.empty());
                    });
}

void Notifier::answered(const std::string& key, int status, const std::string& body, bool failed) {
    const auto found = listeners_.find(key);
    if (found == listeners_.end()) return;  // signed out meanwhile
    Listener& listener = found->second;
    listener.polling = false;
    // Parsing without exceptions: a body that is not JSON is simply not an object and ends in the
    // retry below.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!failed && status == 200 && json.is_object() && json.contains("notes") && json["notes"].is_array()) {
        listener.retrySeconds = kFirstRetrySeconds;
        const auto& notes = json["notes"];
        // Its game came to the front meanwhile: the notes stay unacknowledged for the game's own poll.
        if (notes.empty() || uses_.lookAtGame(listener.profile.folder) == app::GameLock::Seen::Focused)
            return;
        listener.stream = json.value("stream", "");
        for (const auto& note : notes) {
            // The highest number seen goes out as "after" in the next poll. With after at 3 and
            // notes 4, 5 and 7 it becomes 7; max keeps it from going back.
            if (note.is_object())
                listener.after = std::max(listener.after, note.value("seq", std::uint64_t{0}));
        }
        // A batch gives one notification, worded after its last note.
        const auto& last = notes.back();
        show(listener, last.is_object() ? last.value("kind", "") : "");
        return;
    }
    if (status == 403) {
        listener.refused = true;  // until the game registers anew and the rescan sees the new id
        return;
    }
    // 409: the game took the relay back. Anything else: the relay is away. Either way, later.
    listener.nextPoll = now_ + listener.retrySeconds;
    // Failures in a row wait 1, 2, 4, 8, 16 and then 30 seconds each; a good answer sets the wait
    // back to 1.
    listener.retrySeconds = std::min(listener.retrySeconds * 2, kLastRetrySeconds);
}

void Notifier::show(const Listener& listener, const std::string& kind) {
    const std::string& name = listener.profile.username;
    // Copied, since the click may come long after the listener is gone.
    const std::filesystem::path folder = listener.profile.folder;
    uses_.desktop.show(name.empty() ? "Veltrino" : "Veltrino: " + name, app::pushNoteText(kind),
                       [this, folder, alive = std::weak_ptr<char>(alive_)] {
                           if (alive.expired()) return;
                           // A game already running on the profile shows its list when it comes back.
                           if (uses_.lookAtGame(folder) == app::GameLock::Seen::NotRunning)
                               uses_.openGame(folder);
                       });
}

}  // namespace veltrino::notify
