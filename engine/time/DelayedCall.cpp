/*
 * Gathers frame time and runs a function each time the delay has filled up, until its repeats run
 * out, it is cancelled or its guard expires.
 */
#include "engine/time/DelayedCall.h"

#include <utility>

namespace veltrino::engine {

DelayedCall::DelayedCall(std::function<void()> call, double delay, int repeatCount)
    : call_(std::move(call)),
      delay_(delay > 0.0 ? delay : 0.0),
      repeatsLeft_(repeatCount > 0 ? repeatCount : 0) {
    if (!call_) finished_ = true;
}

DelayedCall& DelayedCall::guard(std::weak_ptr<const void> lifetime) {
    guard_ = std::move(lifetime);
    guarded_ = true;
    return *this;
}

void DelayedCall::cancel() { finished_ = true; }

// An unset weak_ptr also reads as expired, hence the separate flag.
bool DelayedCall::released() const { return guarded_ && guard_.expired(); }

void DelayedCall::advanceTime(double seconds) {
    if (finished_) return;
    if (released()) {
        finished_ = true;
        return;
    }
    elapsed_ += seconds;
    // One long step can run several calls: 1.2 s with a 0.5 s delay calls twice and keeps 0.2 s.
    while (elapsed_ >= delay_) {
        elapsed_ -= delay_;
        if (repeatsLeft_ > 0 && --repeatsLeft_ == 0) finished_ = true;
        call_();
        // Without a delay there is nothing to catch up on: once per frame.
        if (finished_ || delay_ <= 0.0) break;
        if (released()) {
            finished_ = true;
            break;
        }
    }
}

}  // namespace veltrino::engine
