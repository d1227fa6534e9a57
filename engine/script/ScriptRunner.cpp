/*
 * Works through a list of script steps, turning them into calls on the target and holding a step
 * over several updates when it needs time. update() measures how long the current step has been
 * running, run() picks the handler for its type and answers whether it is done, and update() then
 * moves on or leaves the step for its next call. An exception from a handler or the target is
 * stored as the failure, after which finished() is true and further updates do nothing.
 */
#include "engine/script/ScriptRunner.h"

#include "engine/core/Overloaded.h"
#include "engine/script/ScriptTarget.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <exception>
#include <sstream>

namespace veltrino::engine {
namespace {

// Stream formatting drops trailing zeros, so 3.0 reads "3 s" and 2.5 reads "2.5 s", where
// std::to_string would give "3.000000".
std::string secondsText(double seconds) {
    std::ostringstream out;
    out << seconds << " s";
    return out.str();
}

std::string screenOrNone(const std::string& screen) { return screen.empty() ? "no screen yet" : screen; }

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, ScriptTarget& target, const Clock& clock)
    : steps_(std::move(steps)), target_(target), clock_(clock) {}

void ScriptRunner::update() {
    while (!finished()) {
        const ScriptStep& step = steps_[next_];
        const double now = clock_.nowSeconds();
        // A step's time starts at the first update that reaches it, so its first run sees an
        // elapsed time of 0, however long the steps before it took.
        if (!stepStarted_) stepStarted_ = now;
        bool done = false;
        try {
            done = run(step, now - *stepStarted_);
        } catch (const ScriptError& error) {
            // Caught ahead of std::exception, its base, because its message already begins with
            // the line number and would otherwise get a second one.
            failure_ = error;
            return;
        } catch (const std::exception& error) {
            failure_ = ScriptError(step.line, error.what());
            return;
        }
        if (!done) return;
        // Both belong to the step just done: a start time left behind would make the next wait
        // count time already spent, and old taps would count towards the next TapEach.
        stepStarted_.reset();
        taps_ = 0;
        ++next_;
    }
}

void ScriptRunner::tapAt(Point at) {
    target_.pointer(TouchPhase::Began, at);
    target_.pointer(TouchPhase::Ended, at);
}

// Handlers of steps that take time are called again on later updates, so what they must remember
// lives in fingerDown_ and taps_. A new alternative in ScriptStep::Action needs a handler here, or
// the visit does not compile.
bool ScriptRunner::run(const ScriptStep& step, double elapsed) {
    return std::visit(
        Overloaded{
            [&](const script::Wait& wait) { return elapsed >= wait.seconds; },
            [&](const script::Tap& tap) {
                tapAt(tap.at);
                return true;
            },
            [&](const script::Drag& drag) {
                // A drag of no duration counts as complete at once, which also avoids dividing by
                // zero. Otherwise t is the share of the time gone: 0.2 s into a 0.5 s drag from x
                // 100 to x 300 gives t = 0.4 and x = 180.
                const double t = drag.seconds > 0.0 ? std::min(1.0, elapsed / drag.seconds) : 1.0;
                // The flag outlasts this call, so the finger goes down once and later updates only
                // move it.
                if (!fingerDown_) {
                    target_.pointer(TouchPhase::Began, drag.from);
                    fingerDown_ = true;
                }
                const auto f = static_cast<float>(t);
                target_.pointer(TouchPhase::Moved, {drag.from.x + (drag.to.x - drag.from.x) * f,
                                                    drag.from.y + (drag.to.y - drag.from.y) * f});
                // At t = 1 the move above has already reached the end point, so the finger lifts
                // where it last moved to.
                if (t < 1.0) return false;
                target_.pointer(TouchPhase::Ended, drag.to);
                fingerDown_ = false;
                return true;
            },
            [&](const script::Back&) {
                target_.backKey();
                return true;
            },
            [&](const script::Type& type) {
                target_.typeText(type.text);
                return true;
            },
            [&](const script::Screenshot& shot) {
                target_.saveScreenshot(shot.file);
                return true;
            },
            [&](const script::WaitForScreen& wait) {
                const std::string current = target_.currentScreen();
                if (current == wait.name) return true;
                // Tested after the screen itself, so a screen that appears late but is there at
                // this look still passes.
                if (elapsed > wait.limitSeconds) {
                    throw ScriptError(step.line, wait.name + " was not shown within " +
                                                     secondsText(wait.limitSeconds) +
                                                     " (showing: " + screenOrNone(current) + ")");
                }
                return false;
            },
            [&](const script::WaitForObject& wait) {
                if (target_.shownObject(wait.name)) return true;
                if (elapsed > wait.limitSeconds) {
                    throw ScriptError(step.line,
                                      wait.name + " was not shown within " + secondsText(wait.limitSeconds) +
                                          " (showing: " + screenOrNone(target_.currentScreen()) + ")");
                }
                return false;
            },
            [&](const script::WaitForText& wait) {
                const auto shown = target_.shownObject(wait.name);
                // An object that is not a label has no text, and an empty optional equals no
                // string, so the step goes on waiting even when the wanted text is empty.
                if (shown && shown->text == wait.text) return true;
                if (elapsed > wait.limitSeconds) {
                    const std::string seen = !shown        ? "it is not shown"
                                             : shown->text ? "it reads \"" + *shown->text + "\""
                                                           : "it is not a label";
                    throw ScriptError(step.line, wait.name + " did not read \"" + wait.text + "\" within " +
                                                     secondsText(wait.limitSeconds) + " (" + seen + ")");
                }
                return false;
            },
            [&](const script::TapOn& tap) {
                // There is no time limit here: an object not shown at this moment ends the script,
                // so one that appears later needs a waiting step first.
                const auto shown = target_.shownObject(tap.name);
                if (!shown) {
                    throw ScriptError(step.line, "nothing named " + tap.name + " is shown (showing: " +
                                                     screenOrNone(target_.currentScreen()) + ")");
                }
                tapAt(shown->box.middle());
                return true;
            },
            [&](const script::TapEach& each) {
                // At most one tap an update, with the object looked up afresh each time, since a
                // tap may move it, hide it or bring another one within reach.
                if (const auto shown = target_.reachableObject(each.name)) {
                    tapAt(shown->box.middle());
                    // Counted before the limit is tested, so a last tap that lands late still
                    // completes the step.
                    if (++taps_ >= each.count) return true;
                }
                // One limit covers all the taps together: ten taps with a limit of 5 s must all
                // land in those 5 s.
                if (elapsed > each.limitSeconds) {
                    throw ScriptError(step.line, std::to_string(taps_) + " of " + std::to_string(each.count) +
                                                     " taps on " + each.name.written() + " landed within " +
                                                     secondsText(each.limitSeconds) + " (showing: " +
                                                     screenOrNone(target_.currentScreen()) + ")");
                }
                return false;
            },
            [&](const script::Quit&) {
                target_.quit();
                // update() adds one after this returns, which takes next_ to the end. With five
                // steps, next_ becomes 4 here and then 5, and finished() is true.
                next_ = steps_.size() - 1;  // nothing after quit runs
                return true;
            },
        },
        step.action);
}

}  // namespace veltrino::engine
