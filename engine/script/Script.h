#pragma once

#include "engine/core/Point.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace veltrino::engine {

// An object's name, or with a trailing '*' every name that begins with the text before it.
struct NamePattern {
    std::string text;
    bool prefix = false;

    [[nodiscard]] bool matches(std::string_view name) const {
        return prefix ? name.starts_with(text) : name == text;
    }
    // As the script wrote it.
    [[nodiscard]] std::string written() const { return prefix ? text + "*" : text; }
};

// The steps a play script is made of, one a line; points are stage coordinates.
namespace script {
struct Wait {
    double seconds;
};
struct Tap {
    Point at;
};
struct Drag {
    Point from, to;
    double seconds;
};
struct Back {};
struct Type {
    std::string text;
};
struct Screenshot {
    std::filesystem::path file;
};
struct WaitForScreen {
    std::string name;
    double limitSeconds;
};
// Holds the script until an object of that name is shown (as a finger could find it).
struct WaitForObject {
    std::string name;
    double limitSeconds;
};
// Holds the script until the shown label of that name reads the text.
struct WaitForText {
    std::string name;
    double limitSeconds;
    std::string text;
};
// One finger down and up in the middle of the shown object of that name.
struct TapOn {
    std::string name;
};
// One tap a frame in the middle of a shown object the pattern names, one a finger there would touch,
// until `count` taps have landed; the script fails when they have not after the time limit.
struct TapEach {
    NamePattern name;
    int count;
    double limitSeconds;
};
struct Quit {};
}  // namespace script

struct ScriptStep {
    using Action = std::variant<script::Wait, script::Tap, script::Drag, script::Back, script::Type,
                                script::Screenshot, script::WaitForScreen, script::WaitForObject,
                                script::WaitForText, script::TapOn, script::TapEach, script::Quit>;
    int line = 0;  // counting from 1, as an editor does
    Action action;
};

// A step that could not be read or done; the message names the script's line.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
    [[nodiscard]] int line() const { return line_; }

private:
    int line_;
};

// Reads a whole script. Blank lines and lines starting with '#' are skipped. Throws ScriptError for
// the first line that is not a well-formed step (unknown word, missing or extra value, a number
// that is not one, a negative duration, a point off the stage, a count below one, a misplaced '*').
std::vector<ScriptStep> parseScript(std::string_view text);

}  // namespace veltrino::engine
