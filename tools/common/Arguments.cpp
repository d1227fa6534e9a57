/*
 * Splits a command line into named options and positional arguments once, in the constructor, and
 * leaves number parsing to the moment a value is asked for.
 */
#include "tools/common/Arguments.h"

#include <algorithm>
#include <charconv>

#include "tools/common/ToolError.h"

namespace veltrino::tools {

Arguments::Arguments(const std::vector<std::string>& args, const std::vector<std::string>& known) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // rfind with position 0 can match at the start alone, so this is a prefix test.
        if (arg.rfind("--", 0) != 0) {
            positional_.push_back(arg);
            continue;
        }
        const std::string name = arg.substr(2);
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            throw ToolError("unknown option " + arg);
        }
        if (i + 1 >= args.size()) throw ToolError("option " + arg + " needs a value");
        // The increment consumes the value, so it is not read as an argument itself and may even
        // begin with dashes. A repeated option keeps its last value.
        options_[name] = args[++i];
    }
}

const std::string& Arguments::required(const std::string& option) const {
    auto it = options_.find(option);
    if (it == options_.end()) throw ToolError("missing option --" + option);
    return it->second;
}

int Arguments::integer(const std::string& option, int fallback) const {
    auto it = options_.find(option);
    if (it == options_.end()) return fallback;
    int value = 0;
    const std::string& text = it->second;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text such as "12px", where parsing stops after 12. An empty
    // string sets the error, and -3 parses but is refused as negative.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        throw ToolError("option --" + option + " needs a whole number, got \"" + text + "\"");
    }
    return value;
}

}  // namespace veltrino::tools
