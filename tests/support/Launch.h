#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace veltrino::support {

// One of our programs to start as a process of its own.
struct Launch {
    std::filesystem::path binary{};  // a path, or a name to look up on PATH
    std::vector<std::string> arguments{};
    std::vector<std::pair<std::string, std::string>> environment{};  // set over ours
    std::filesystem::path workingFolder{};                           // empty: ours
    // What the child gets as its standard streams; -1 leaves ours. Open them with O_CLOEXEC (pipe2,
    // open), so that no other child started at the same time keeps a copy.
    int input = -1;
    int output = -1;
    int errors = -1;
};

// Forks and executes; the child ends with 126 when it cannot enter the working folder and 127 when
// the binary does not run. Throws std::runtime_error when there is no fork.
[[nodiscard]] pid_t launch(const Launch& launch);

// The exit code in a waitpid status; -1 when a signal ended the process.
[[nodiscard]] int exitCodeOf(int status);
// Waits for the end of the process: its exit code as above.
int waitFor(pid_t pid);

}  // namespace veltrino::support
