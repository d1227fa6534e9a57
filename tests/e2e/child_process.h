#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veltrino::e2e {

// One of our programs run as its user would start it: in its own working folder, with a few more
// environment variables than ours, everything it prints appended to a log file. Stopped with
// SIGTERM when dropped while it still runs.
class ChildProcess {
public:
    struct Start {
        std::filesystem::path binary;
        std::vector<std::string> arguments;
        std::vector<std::pair<std::string, std::string>> environment;
        std::filesystem::path workingFolder;
        std::filesystem::path log;
    };

    explicit ChildProcess(const Start& start);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Its exit code once it has ended (-1 when a signal ended it); none while it runs.
    [[nodiscard]] std::optional<int> exitCode();
    // For a service that prints "listening on http://127.0.0.1:PORT" once it takes requests: waits
    // for that line in its log and answers the port; throws when it ends or takes too long first.
    int listeningPort(double limitSeconds);
    // Waits for its end.
    int wait();
    // SIGTERM, then its exit code.
    int stop();

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    std::optional<int> exit_;
};

// The last lines of a log, for a report of what went wrong.
[[nodiscard]] std::string tailOf(const std::filesystem::path& log, int lines);

}  // namespace veltrino::e2e
