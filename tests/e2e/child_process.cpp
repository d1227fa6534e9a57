#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace veltrino::e2e {
namespace {

int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ChildProcess::ChildProcess(const Start& start) : log_(start.log) {
    // The orchestrator forks while its other threads allocate, so everything the child needs is
    // made here: between fork and execve the child calls nothing that allocates or locks.
    std::vector<std::string> arguments{start.binary.string()};
    arguments.insert(arguments.end(), start.arguments.begin(), start.arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        const auto name = variable.substr(0, variable.find('='));
        const bool replaced = std::any_of(start.environment.begin(), start.environment.end(),
                                          [&](const auto& setting) { return setting.first == name; });
        if (!replaced) variables.emplace_back(variable);
    }
    for (const auto& [name, value] : start.environment) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    const std::string folder = start.workingFolder.string();

    const int log = ::open(start.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) throw std::runtime_error("cannot write " + start.log.string());
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::dup2(nothing, STDIN_FILENO);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(log);
    ::close(nothing);
}

ChildProcess::~ChildProcess() { stop(); }

int ChildProcess::listeningPort(double limitSeconds) {
    const std::string marker = "listening on http://127.0.0.1:";
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (std::chrono::steady_clock::now() < until && !exitCode()) {
        std::ifstream in(log_);
        const std::string seen{std::istreambuf_iterator<char>(in), {}};
        const auto at = seen.find(marker);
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
        if (::waitpid(pid_, &status, WNOHANG) == pid_) exit_ = exitCodeOf(status);
    }
    return exit_;
}

int ChildProcess::wait() {
    if (!exitCode()) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exit_ = exitCodeOf(status);
    }
    return *exit_;
}

int ChildProcess::stop() {
    if (!exitCode()) ::kill(pid_, SIGTERM);
    return wait();
}

std::string tailOf(const std::filesystem::path& log, int lines) {
    std::ifstream in(log);
    std::deque<std::string> last;
    for (std::string line; std::getline(in, line);) {
        last.push_back(line);
        if (static_cast<int>(last.size()) > lines) last.pop_front();
    }
    std::string text;
    // Settings lines are long; the reason for a failure is short.
    for (const std::string& line : last)
        text += "    " + (line.size() > 240 ? line.substr(0, 240) + "..." : line) + "\n";
    return text;
}

}  // namespace veltrino::e2e
