/*
 * Turns clock readings into one timer update and one juggler step per tick.
 */
#include "engine/time/FrameLoop.h"

#include <algorithm>

namespace veltrino::engine {

FrameLoop::FrameLoop(const Clock& clock, double maxStep)
    : clock_(clock),
      maxStep_(maxStep > 0.0 ? maxStep : 0.25),
      lastTime_(clock.nowSeconds()),
      timers_(clock) {}

double FrameLoop::tick() {
    const double now = clock_.nowSeconds();
    const double elapsed = std::max(0.0, now - lastTime_);
    // Stored even while the juggler is stopped, so the pause is not replayed on restart.
    lastTime_ = now;
    timers_.update();
    if (!juggler_.isRunning()) return 0.0;
    const double step = std::min(elapsed, maxStep_);
    juggler_.advanceTime(step);
    return step;
}

}  // namespace veltrino::engine
