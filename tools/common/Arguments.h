#pragma once

#include <map>
#include <string>
#include <vector>

namespace veltrino::tools {

// "--name value" options and positional arguments, as the build passes them.
class Arguments {
public:
    // Throws ToolError for an option not in `known` or one without a value.
    Arguments(const std::vector<std::string>& args, const std::vector<std::string>& known);

    const std::string& required(const std::string& option) const;
    int integer(const std::string& option, int fallback) const;
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::map<std::string, std::string> options_;
    std::vector<std::string> positional_;
};

}  // namespace veltrino::tools
