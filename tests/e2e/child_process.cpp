/*
 * Runs a program as a child with its output going to a log file, and follows it through that log
 * and its exit status. The status can be collected from the system only once, so exitCode, wait
 * and stop all keep it in exit_ and answer from there afterwards.
 */
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "tests/support/Launch.h"

namespace veltrino::e2e {

ChildProcess::ChildProcess(const Start& start) : log_(start.log) {
    const int log = ::open(start.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) throw std::runtime_error("cannot write " + start.log.string());
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    try {
        pid_ = support::launch({.binary = start.binary,
                                .arguments = start.arguments,
                                .environment = start.environment,
                                .workingFolder = start.workingFolder,
                                .input = nothing,
                                .output = log,
                                .errors = log});
    } catch (...) {
        ::close(log);
        ::close(nothing);
        // A constructor that throws gets no destructor call, so both descriptors are closed by
        // hand first. After a successful launch they are closed as well, since the child has its
        // own copies.
        throw;
    }
    ::close(log);
    ::close(nothing);
}

// Blocks until the child has ended, however long it takes to react to SIGTERM.
ChildProcess::~ChildProcess() { stop(); }

int ChildProcess::listeningPort(double limitSeconds) {
    const std::string marker = "listening on http://127.0.0.1:";
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (std::chrono::steady_clock::now() < until && !exitCode()) {
        std::ifstream in(log_);
        const std::string seen{std::istreambuf_iterator<char>(in), {}};
        const auto at = seen.find(marker);
        // The line must be complete: without the newline check, a half-written "80" of "8080"
        // could be taken for the port.
        if (at != std::string::npos && seen.find('\n', at) != std::string::npos)
            return std::stoi(seen.substr(at + marker.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error(log_.filename().string() + ": no \"listening on\" line; it wrote:\n" +
                             tailOf(log_, 10));
}

std::optional<int> ChildProcess::exitCode() {
    if (!exit_ && pid_ > 0) {
        int status = 0;
        // WNOHANG makes this a mere look: waitpid gives 0 while the child runs, and exit_ stays
        // empty.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) exit_ = support::exitCodeOf(status);
    }
    return exit_;
}

int ChildProcess::wait() {
    if (!exitCode()) exit_ = support::waitFor(pid_);
    return *exit_;
}

int ChildProcess::stop() {
    // The signal goes out only while the child is not yet collected, because its pid could belong
    // to another process afterwards.
    if (!exitCode()) ::kill(pid_, SIGTERM);
    return wait();
}

std::string tailOf(const std::filesystem::path& log, int lines) {
    std::ifstream in(log);
    std::deque<std::string> last;
    for (std::string line; std::getline(in, line);) {
        last.push_back(line);
        // Keeps at most the wanted number of lines in memory, however long the log is.
        if (static_cast<int>(last.size()) > lines) last.pop_front();
    }
    std::string text;
    // Settings lines are long; the reason for a failure is short.
    for (const std::string& line : last)
        text += "    " + (line.size() > 240 ? line.substr(0, 240) + "..." : line) + "\n";
    return text;
}

}  // namespace veltrino::e2e
