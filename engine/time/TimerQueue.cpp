/*
 * Keeps one-shot timers keyed by deadline and start order, and runs the due ones on update(). A
 * handle and the queue share one state object, through which a timer is cancelled.
 */
#include "engine/time/TimerQueue.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace veltrino::engine {

void TimerHandle::cancel() {
    // The entry stays queued until its deadline, but dropping the callback releases what it
    // captured right away.
    if (!state_) return;
    state_->running = false;
    state_->callback = nullptr;
}

bool TimerHandle::isRunning() const { return state_ && state_->running; }

TimerHandle TimerQueue::start(double seconds, std::function<void()> callback) {
    if (!callback) throw std::invalid_argument("TimerQueue::start: empty callback");
    const double delay = seconds > 0.0 ? seconds : 0.0;  // NaN and negative delays mean "now"
    auto state = std::make_shared<TimerHandle::State>();
    state->callback = std::move(callback);
    pending_.emplace(Key{clock_.nowSeconds() + delay, nextSequence_++}, state);
    return TimerHandle(std::move(state));
}

void TimerQueue::update() {
    const double now = clock_.nowSeconds();
    // Timers started by a callback get this number or a higher one and wait for the next update,
    // so a zero delay restarted from its own callback cannot loop forever.
    const std::uint64_t startedBefore = nextSequence_;
    // The map may change under every callback, so the search starts over after each one.
    for (;;) {
        auto due = std::find_if(pending_.begin(), pending_.end(), [&](const auto& entry) {
            return entry.first.first > now || entry.first.second < startedBefore;
        });
        if (due == pending_.end() || due->first.first > now) return;
        const std::shared_ptr<TimerHandle::State> state = due->second;
        pending_.erase(due);
        if (!state->running) continue;
        state->running = false;
        // Moved to a local so that a cancel() from inside the callback does not destroy the
        // function while it runs.
        const std::function<void()> callback = std::move(state->callback);
        state->callback = nullptr;
        callback();
    }
}

bool TimerQueue::empty() const {
    return std::none_of(pending_.begin(), pending_.end(),
                        [](const auto& entry) { return entry.second->running; });
}

}  // namespace veltrino::engine
