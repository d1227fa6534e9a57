/*
 * Passes each step's seconds to a function until it is cancelled or its guard expires.
 */
#include "engine/time/FrameHandler.h"

#include <utility>

namespace veltrino::engine {

FrameHandler::FrameHandler(std::function<void(double)> handler) : handler_(std::move(handler)) {
    if (!handler_) finished_ = true;
}

FrameHandler& FrameHandler::guard(std::weak_ptr<const void> lifetime) {
    guard_ = std::move(lifetime);
    guarded_ = true;
    return *this;
}

// Leaves handler_ intact, so a handler cancelling itself is not destroyed while it runs.
void FrameHandler::cancel() { finished_ = true; }

void FrameHandler::advanceTime(double seconds) {
    if (finished_) return;
    if (guarded_ && guard_.expired()) {
        finished_ = true;
        return;
    }
    handler_(seconds);
}

}  // namespace veltrino::engine
