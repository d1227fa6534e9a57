/*
 * Drives a loop through simulated time by moving the clock first and ticking after, so that each
 * tick sees exactly one frame.
 */
#include "engine/time/FrameStepping.h"

#include <cmath>
#include <stdexcept>

namespace veltrino::engine {

void advanceFrames(FrameLoop& loop, ManualClock& clock, double seconds, double fps) {
    // Written as a negation so that NaN is rejected too.
    if (!(fps > 0.0) || !std::isfinite(fps))
        throw std::invalid_argument("advanceFrames: fps must be positive");
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    const double frame = 1.0 / fps;
    // The tolerance keeps 0.5 s at 60 fps as 30 frames, not 29 and a sliver.
    constexpr double kSliver = 1e-9;
    const auto frames = static_cast<long long>(std::floor(seconds * fps + kSliver));
    for (long long i = 0; i < frames; ++i) {
        clock.advance(frame);
        loop.tick();
    }
    // 0.51 s at 60 fps runs 30 frames and leaves about 0.01 s.
    const double rest = seconds - static_cast<double>(frames) * frame;
    if (rest > kSliver) {
        clock.advance(rest);
        loop.tick();
    }
}

}  // namespace veltrino::engine
