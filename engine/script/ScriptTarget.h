#pragma once

#include "engine/core/Point.h"
#include "engine/core/Rect.h"
#include "engine/input/TouchPhase.h"
#include "engine/script/Script.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veltrino::engine {

// What a play script sees of a shown object: where it is on the stage and, for a label, its text.
struct ShownObject {
    Rect box;
    std::optional<std::string> text;
};

// What a play script acts on: the running game as its player would reach it. Each call may throw
// (std::exception) when it cannot be done; the script stops there.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;

    virtual void pointer(TouchPhase phase, Point stage) = 0;
    virtual void backKey() = 0;
    // Committed text for the focused text field.
    virtual void typeText(std::string_view utf8) = 0;
    virtual void saveScreenshot(const std::filesystem::path& file) = 0;
    // The screen the navigator shows, or empty before there is one.
    [[nodiscard]] virtual std::string currentScreen() const = 0;
    // The shown object of that name, or none when nothing of that name is shown.
    [[nodiscard]] virtual std::optional<ShownObject> shownObject(std::string_view name) const = 0;
    // The first shown object, in the same order, whose name fits and that a finger on its middle
    // would touch; none when each such object has something in front of its middle that takes
    // the touch, or none is shown.
    [[nodiscard]] virtual std::optional<ShownObject> reachableObject(const NamePattern& name) const = 0;
    virtual void quit() = 0;
};

}  // namespace veltrino::engine
