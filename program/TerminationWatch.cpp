#include "program/TerminationWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <stdexcept>

namespace veltrino::program {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};
constexpr char kStop = 0;

// The write end of the watch's pipe, for the handler: a write is all a handler may safely do here.
volatile std::sig_atomic_t signalPipe = -1;
struct sigaction previous[std::size(kSignals)];

void onSignal(int signal) {
    const auto byte = static_cast<char>(signal);
    const int fd = signalPipe;
    if (fd >= 0) (void)!::write(fd, &byte, 1);
}

}  // namespace

TerminationWatch::TerminationWatch(std::function<void()> askToQuit, std::chrono::milliseconds grace,
                                   Exit forceExit)
    : askToQuit_(std::move(askToQuit)), grace_(grace), forceExit_(std::move(forceExit)) {
    // Ended by the signal itself, as without the watch: no exit handler runs, not even a sanitizer's
    // exit-time checks, which took seconds.
    if (!forceExit_) {
        forceExit_ = [](int signal) {
            std::signal(signal, SIG_DFL);
            std::raise(signal);
        };
    }
    if (signalPipe >= 0) throw std::logic_error("a termination watch is already running");
    if (::pipe2(pipe_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the termination watch");
    signalPipe = pipe_[1];
    thread_ = std::thread([this] { watch(); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &previous[i]);
}

TerminationWatch::~TerminationWatch() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
    signalPipe = -1;
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    ended_.notify_all();
    (void)!::write(pipe_[1], &kStop, 1);
    thread_.join();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationWatch::watch() {
    char byte = kStop;
    while (true) {
        const ssize_t got = ::read(pipe_[0], &byte, 1);
        if (got == 1) break;
        if (got < 0 && errno == EINTR) continue;
        return;
    }
    if (byte == kStop) return;
    askToQuit_();
    std::unique_lock lock(mutex_);
    if (!ended_.wait_for(lock, grace_, [this] { return ending_; })) forceExit_(byte);
}

}  // namespace veltrino::program
