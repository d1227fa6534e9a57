#pragma once

#include "engine/time/Animatable.h"
#include "engine/time/Transition.h"

#include <functional>
#include <memory>
#include <vector>

namespace veltrino::engine {

// Moves any number of float properties from their value at the tween's start to an end value.
// Configure with the chained setters before the first advance:
//   tween->animate([&] { return obj.x(); }, [&](float v) { obj.setX(v); },
//   100.f).delay(0.5).onComplete(done);
class Tween final : public Animatable {
public:
    using Getter = std::function<float()>;
    using Setter = std::function<void(float)>;
    using Callback = std::function<void()>;

    // `target` is only an identity for Juggler::removeTweens; it is never dereferenced.
    Tween(const void* target, double duration, Transition transition = Transition::Linear);

    // The start value is read through the getter when the tween starts (after its delay).
    Tween& animate(Getter getter, Setter setter, float endValue);
    Tween& delay(double seconds);
    Tween& transition(Transition transition);
    // Number of runs; 0 repeats forever.
    Tween& repeatCount(int count);
    // Every second run goes backwards.
    Tween& reverse(bool reverse = true);
    // Once this has expired the tween ends silently: no setter and no callback runs again.
    Tween& guard(std::weak_ptr<const void> lifetime);
    Tween& onStart(Callback callback);
    Tween& onUpdate(Callback callback);
    Tween& onRepeat(Callback callback);
    Tween& onComplete(Callback callback);

    void advanceTime(double seconds) override;
    [[nodiscard]] bool isFinished() const override { return finished_; }

    [[nodiscard]] const void* target() const { return target_; }

private:
    struct Property {
        Getter getter;
        Setter setter;
        float start = 0.f;
        float end = 0.f;
        bool started = false;
    };

    [[nodiscard]] bool guardExpired() const;
    void applyRatio(double ratio);

    const void* target_;
    double duration_;
    Transition transition_;
    double currentTime_ = 0.0;
    int repeatsLeft_ = 1;
    bool reverse_ = false;
    bool forwards_ = true;
    bool started_ = false;
    bool finished_ = false;
    bool guarded_ = false;
    std::weak_ptr<const void> guard_;
    std::vector<Property> properties_;
    Callback onStart_, onUpdate_, onRepeat_, onComplete_;
};

}  // namespace veltrino::engine
