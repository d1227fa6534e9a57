/*
 * Turns exceptions from a tool's body into an exit code for main.
 */
#include "tools/common/ToolMain.h"

#include <exception>
#include <iostream>

namespace veltrino::tools {

int runTool(const char* toolName, int argc, char** argv,
            const std::function<void(const std::vector<std::string>&)>& body) {
    try {
        // With argc at 1 the range is empty and body gets no arguments.
        body(std::vector<std::string>(argv + 1, argv + argc));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << toolName << ": error: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace veltrino::tools
