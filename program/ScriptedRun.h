#pragma once

#include "app/core/GameScriptTarget.h"
#include "engine/script/ScriptRunner.h"

#include <filesystem>
#include <optional>
#include <string>

namespace veltrino::engine {
class Clock;
}

namespace veltrino::program {

class Program;

// A play script driving the real program from its next frame on: touches on its stage, pictures of
// its window, quitting its loop. A step that cannot be done quits too, and failure() says which.
class ScriptedRun final : private app::GameScriptTarget {
public:
    // Reads and checks the whole script first; throws std::runtime_error naming the file and the
    // line of the first malformed step. With `quitAtEnd` the program ends after the last step.
    ScriptedRun(Program& program, const engine::Clock& clock, const std::filesystem::path& file,
                bool quitAtEnd);

    // "FILE: line N: what went wrong", when a step could not be done.
    [[nodiscard]] std::optional<std::string> failure() const;

private:
    void saveScreenshot(const std::filesystem::path& file) override;
    void quit() override;
    void backKeyNotTaken() override;
    void update();

    Program& program_;
    std::filesystem::path file_;
    bool quitAtEnd_;
    std::optional<engine::ScriptRunner> runner_;
};

}  // namespace veltrino::program
