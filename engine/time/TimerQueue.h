#pragma once

#include "engine/time/Clock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace veltrino::engine {

class TimerQueue;

// A started one-shot timer. Copies refer to the same timer; a default handle refers to none.
class TimerHandle {
public:
    TimerHandle() = default;

    // Safe at any time, from inside the timer's own callback or after its queue is gone.
    void cancel();
    // True until the timer has fired or was cancelled.
    [[nodiscard]] bool isRunning() const;

private:
    friend class TimerQueue;
    struct State {
        std::function<void()> callback;
        bool running = true;
    };
    explicit TimerHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

// One-shot timers on the clock's monotonic time, apart from the frame clock: they fire even while
// the juggler is stopped.
class TimerQueue {
public:
    explicit TimerQueue(const Clock& clock) : clock_(clock) {}

    TimerHandle start(double seconds, std::function<void()> callback);

    // Fires every timer due by now, earliest first (equal times in start order). Timers started from
    // a callback wait for the next update, so a callback that restarts itself cannot spin.
    void update();

    [[nodiscard]] bool empty() const;

private:
    using Key = std::pair<double, std::uint64_t>;

    const Clock& clock_;
    std::map<Key, std::shared_ptr<TimerHandle::State>> pending_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace veltrino::engine
