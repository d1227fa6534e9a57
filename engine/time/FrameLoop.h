#pragma once

#include "engine/time/Clock.h"
#include "engine/time/Juggler.h"
#include "engine/time/TimerQueue.h"

namespace veltrino::engine {

// One frame of engine time: read the clock, fire due timers, advance the juggler.
class FrameLoop {
public:
    // A stall longer than maxStep (a breakpoint, a suspended window) moves tweens by maxStep only.
    explicit FrameLoop(const Clock& clock, double maxStep = 0.25);

    // Returns the seconds the juggler was advanced by (0 while it is stopped).
    double tick();

    [[nodiscard]] Juggler& juggler() { return juggler_; }
    [[nodiscard]] TimerQueue& timers() { return timers_; }

private:
    const Clock& clock_;
    double maxStep_;
    double lastTime_;
    Juggler juggler_;
    TimerQueue timers_;
};

}  // namespace veltrino::engine
