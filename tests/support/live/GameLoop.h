#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace veltrino::app::testing {

// Runs one iteration of the game's loop (`step`: poll the transport, fire timers ...) until `done`
// holds, or a generous bound of about ten seconds passes.
inline void loopUntil(const std::function<void()>& step, const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace veltrino::app::testing
