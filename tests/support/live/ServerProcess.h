#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veltrino::server::testing {

// The --db option for a SQLite file in `folder`.
[[nodiscard]] inline std::string sqliteIn(const std::filesystem::path& folder) {
    return "sqlite:" + (folder / "veltrino.sqlite").string();
}

// The real veltrino-server binary (or another of our programs that prints the same "listening on"
// line) on a free loopback port, stopped with SIGTERM.
class ServerProcess {
public:
    // Starts the binary with --listen 127.0.0.1:PORT (0: any free port) plus the given arguments and
    // waits for the line that names the port it got.
    explicit ServerProcess(std::vector<std::string> arguments, int port = 0);
    ServerProcess(const std::filesystem::path& binary, std::vector<std::string> arguments, int port = 0);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    [[nodiscard]] std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] pid_t pid() const { return pid_; }

    // SIGTERM, then the exit status (as from a normal exit; -1 when killed by a signal).
    int stop();
    // SIGKILL: gone at once, as in a crash or an out-of-memory kill.
    void kill();

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// Runs the binary to its end with the arguments as given; returns the exit code and what it wrote.
struct Finished {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};
Finished runToEnd(const std::vector<std::string>& arguments);
Finished runToEnd(const std::filesystem::path& binary, const std::vector<std::string>& arguments);

std::filesystem::path serverBinary();

}  // namespace veltrino::server::testing
