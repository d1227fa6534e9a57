#pragma once

#include <stdexcept>
#include <string>

namespace veltrino::tools {

// Every failure a tool reports to the build: the message names the file and what was wrong with it.
class ToolError : public std::runtime_error {
public:
    explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace veltrino::tools
