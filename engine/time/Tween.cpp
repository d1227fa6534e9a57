/*
 * Runs a set of float properties along one signed clock: below zero is the delay, zero to the
 * duration is a run. Each advance moves the clock, sets the properties through the easing curve,
 * then calls the callbacks, and carries leftover time into the next run. The finished flag ends
 * all further work, whether set by the last run or by an expired guard.
 */
#include "engine/time/Tween.h"

#include <utility>

namespace veltrino::engine {

Tween::Tween(const void* target, double duration, Transition transition)
    : target_(target), duration_(duration > 0.0 ? duration : 0.0), transition_(transition) {}

Tween& Tween::animate(Getter getter, Setter setter, float endValue) {
    properties_.push_back({std::move(getter), std::move(setter), 0.f, endValue});
    return *this;
}

Tween& Tween::delay(double seconds) {
    // The delay is stored as negative time, so a call after the first advance would rewind the
    // clock.
    currentTime_ = seconds > 0.0 ? -seconds : 0.0;
    return *this;
}

Tween& Tween::transition(Transition transition) {
    transition_ = transition;
    return *this;
}

Tween& Tween::repeatCount(int count) {
    repeatsLeft_ = count > 0 ? count : 0;
    return *this;
}

Tween& Tween::reverse(bool reverse) {
    reverse_ = reverse;
    return *this;
}

Tween& Tween::guard(std::weak_ptr<const void> lifetime) {
    guard_ = std::move(lifetime);
    guarded_ = true;
    return *this;
}

Tween& Tween::onStart(Callback callback) {
    onStart_ = std::move(callback);
    return *this;
}

Tween& Tween::onUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::onRepeat(Callback callback) {
    onRepeat_ = std::move(callback);
    return *this;
}

Tween& Tween::onComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

bool Tween::guardExpired() const { return guarded_ && guard_.expired(); }

void Tween::applyRatio(double ratio) {
    // A backwards run retraces the same curve in reverse, so an ease-in slows down towards the
    // start value.
    const double eased = applyTransition(transition_, forwards_ ? ratio : 1.0 - ratio);
    for (Property& property : properties_) {
        // Read once and kept, so repeated runs start from the same value instead of from where the
        // last one ended.
        if (!property.started) {
            property.start = property.getter();
            property.started = true;
        }
        property.setter(property.start + static_cast<float>((property.end - property.start) * eased));
    }
}

void Tween::advanceTime(double seconds) {
    if (finished_ || seconds <= 0.0) return;
    // Every callback may release the guarded object, so the guard is checked again after each one.
    const auto stopIfReleased = [this] {
        if (guardExpired()) finished_ = true;
        return finished_;
    };
    if (stopIfReleased()) return;

    double step = seconds;
    while (step > 0.0) {
        currentTime_ += step;
        if (currentTime_ <= 0.0) return;
        // A zero-length run carries nothing over, so a forever-repeating one ends each frame.
        step = duration_ > 0.0 && currentTime_ > duration_ ? currentTime_ - duration_ : 0.0;
        // With a duration of 1, a clock at 0.8 and a step of 0.5, this run ends at exactly 1 and
        // 0.3 goes to the next.
        if (currentTime_ > duration_) currentTime_ = duration_;

        if (!started_) {
            started_ = true;
            if (onStart_) onStart_();
            if (stopIfReleased()) return;
        }
        applyRatio(duration_ > 0.0 ? currentTime_ / duration_ : 1.0);
        if (onUpdate_) onUpdate_();
        if (stopIfReleased()) return;

        if (currentTime_ < duration_) return;
        // A count of 0 is neither matched here nor lowered below, which is what makes it endless.
        if (repeatsLeft_ == 1) {
            finished_ = true;
            if (onComplete_) onComplete_();
            return;
        }
        if (repeatsLeft_ > 1) --repeatsLeft_;
        currentTime_ = 0.0;
        if (reverse_) forwards_ = !forwards_;
        if (onRepeat_) onRepeat_();
        if (stopIfReleased()) return;
    }
}

}  // namespace veltrino::engine
