#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace veltrino::program {

// SIGTERM and SIGINT end the game. The loop is asked to quit on a thread of the watch's own (signal
// handlers can do next to nothing); a loop too busy to get there, in a frame that never ends, is cut
// short once `grace` has passed, so the signal ends the process whatever it was doing. One watch at a
// time; its lifetime is the span covered, the handlers before it come back after it.
class TerminationWatch {
public:
    using Exit = std::function<void(int signal)>;

    // `askToQuit` runs on the watch's thread; `forceExit` too, with the signal, when the grace runs out
    // (by default the process ends at once, killed by that signal).
    explicit TerminationWatch(std::function<void()> askToQuit,
                              std::chrono::milliseconds grace = std::chrono::milliseconds(500),
                              Exit forceExit = {});
    ~TerminationWatch();
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

private:
    void watch();

    std::function<void()> askToQuit_;
    std::chrono::milliseconds grace_;
    Exit forceExit_;
    int pipe_[2] = {-1, -1};
    std::mutex mutex_;
    std::condition_variable ended_;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace veltrino::program
