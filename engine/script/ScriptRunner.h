#pragma once

#include "engine/script/Script.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace veltrino::engine {

class Clock;
class ScriptTarget;

// Plays a script against a target, on the clock the game runs on: call update() once per loop
// iteration, after the frame. Steps that take no time run back to back in one update; a wait, a
// drag or a screen not yet shown holds the script until a later one.
class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptStep> steps, ScriptTarget& target, const Clock& clock);

    void update();

    // Every step done (the last may have been quit).
    [[nodiscard]] bool finished() const { return failure_ || next_ >= steps_.size(); }
    // The step that could not be done, which ends the script.
    [[nodiscard]] const std::optional<ScriptError>& failure() const { return failure_; }

private:
    // True when the current step is done, false when it needs more time.
    bool run(const ScriptStep& step, double elapsed);
    void tapAt(Point at);

    std::vector<ScriptStep> steps_;
    ScriptTarget& target_;
    const Clock& clock_;
    std::size_t next_ = 0;
    std::optional<double> stepStarted_;
    bool fingerDown_ = false;  // a drag is under way
    int taps_ = 0;             // landed by the current step
    std::optional<ScriptError> failure_;
};

}  // namespace veltrino::engine
