#pragma once

#include <functional>
#include <string>
#include <vector>

namespace veltrino::tools {

// Runs a tool's body with its arguments (program name dropped); any failure becomes one line
// "<tool>: error: <message>" on stderr and exit code 1, so the build stops loudly.
int runTool(const char* toolName, int argc, char** argv,
            const std::function<void(const std::vector<std::string>&)>& body);

}  // namespace veltrino::tools
