#pragma once

#include "engine/time/Animatable.h"

#include <functional>
#include <memory>

namespace veltrino::engine {

// Calls a function after a delay on the frame clock, `repeatCount` times (0: until cancelled).
class DelayedCall final : public Animatable {
public:
    DelayedCall(std::function<void()> call, double delay, int repeatCount = 1);

    // Once this has expired the call ends without running again.
    DelayedCall& guard(std::weak_ptr<const void> lifetime);
    // Safe from inside the call itself.
    void cancel();

    void advanceTime(double seconds) override;
    [[nodiscard]] bool isFinished() const override { return finished_; }
    [[nodiscard]] int repeatsLeft() const { return repeatsLeft_; }

private:
    [[nodiscard]] bool released() const;

    std::function<void()> call_;
    double delay_;
    double elapsed_ = 0.0;
    int repeatsLeft_;
    bool finished_ = false;
    bool guarded_ = false;
    std::weak_ptr<const void> guard_;
};

}  // namespace veltrino::engine
