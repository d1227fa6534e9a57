#include "tests/support/live/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "tests/support/Launch.h"

namespace veltrino::server::testing {
namespace {

// Generous, so a loaded sanitizer build still starts; only a broken server ever reaches it.
constexpr int kStartDeadlineMs = 60000;
// Past the service's own bound on draining its connections: a stop that takes longer is a hang.
constexpr auto kStopDeadline = std::chrono::seconds(120);

// Starts the binary with its standard output (and, when asked, standard error) on a pipe.
pid_t spawn(const std::filesystem::path& binary, std::vector<std::string> arguments, bool withStderr,
            int& readEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = -1;
    try {
        pid = support::launch({.binary = binary,
                               .arguments = std::move(arguments),
                               .output = fds[1],
                               .errors = withStderr ? fds[1] : -1});
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    ::close(fds[1]);
    readEnd = fds[0];
    return pid;
}

}  // namespace

std::filesystem::path serverBinary() { return VELTRINO_SERVER_BINARY; }

ServerProcess::ServerProcess(std::vector<std::string> arguments, int port)
    : ServerProcess(serverBinary(), std::move(arguments), port) {}

ServerProcess::ServerProcess(const std::filesystem::path& binary, std::vector<std::string> arguments,
                             int port) {
    arguments.insert(arguments.begin(), {"--listen", "127.0.0.1:" + std::to_string(port)});
    int out = -1;
    pid_ = spawn(binary, std::move(arguments), false, out);
    std::string seen;
    const std::string marker = "listening on http://127.0.0.1:";
    while (true) {
        pollfd p{out, POLLIN, 0};
        char buffer[512];
        const ssize_t n = ::poll(&p, 1, kStartDeadlineMs) > 0 ? ::read(out, buffer, sizeof buffer) : 0;
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
        const auto at = seen.find(marker);
        if (at != std::string::npos && seen.find('\n', at) != std::string::npos) {
            port_ = std::stoi(seen.substr(at + marker.size()));
            break;
        }
    }
    ::close(out);  // the server writes nothing more to standard output
    if (port_ == 0) {
        stop();
        throw std::runtime_error("server did not start; it printed: " + seen);
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) stop();
}

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + kStopDeadline;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            // A hung stop fails its test with this line instead of holding the run to its time-out.
            std::cerr << "server_process: pid " << pid_ << " had not stopped " << kStopDeadline.count()
                      << " s after SIGTERM; killed\n";
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return support::exitCodeOf(status);
}

void ServerProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

Finished runToEnd(const std::vector<std::string>& arguments) { return runToEnd(serverBinary(), arguments); }

Finished runToEnd(const std::filesystem::path& binary, const std::vector<std::string>& arguments) {
    int out = -1;
    const pid_t pid = spawn(binary, arguments, true, out);
    Finished finished;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(out, buffer, sizeof buffer)) > 0)
        finished.output.append(buffer, static_cast<std::size_t>(n));
    ::close(out);
    finished.exitCode = support::waitFor(pid);
    return finished;
}

}  // namespace veltrino::server::testing
