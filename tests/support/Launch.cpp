#include "tests/support/Launch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace veltrino::support {
namespace {

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> environmentFor(const Launch& launch) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        const auto name = variable.substr(0, variable.find('='));
        const bool replaced = std::any_of(launch.environment.begin(), launch.environment.end(),
                                          [&](const auto& setting) { return setting.first == name; });
        if (!replaced) variables.emplace_back(variable);
    }
    for (const auto& [name, value] : launch.environment) variables.push_back(name + "=" + value);
    return variables;
}

}  // namespace

pid_t launch(const Launch& launch) {
    // Tests fork while other threads of theirs allocate, so everything the child needs is made here:
    // between fork and exec the child calls nothing that allocates or locks, as a lock another
    // thread held at the fork is never released in the child.
    std::vector<std::string> arguments{launch.binary.string()};
    arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
    auto argv = pointersTo(arguments);
    auto variables = environmentFor(launch);
    auto envp = pointersTo(variables);
    const std::string folder = launch.workingFolder.string();

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (launch.input >= 0) ::dup2(launch.input, STDIN_FILENO);
        if (launch.output >= 0) ::dup2(launch.output, STDOUT_FILENO);
        if (launch.errors >= 0) ::dup2(launch.errors, STDERR_FILENO);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return exitCodeOf(status);
}

}  // namespace veltrino::support
