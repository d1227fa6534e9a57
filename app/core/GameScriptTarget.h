#pragma once

#include "engine/script/ScriptTarget.h"

namespace veltrino::engine {
class KeyboardFocus;
}

namespace veltrino::app {

class Veltrino;

// The running game as a play script reaches it: one finger on the stage, typed text for the focused
// field, the back key as the stage hears it, the navigator's current screen. What lies beyond the
// game (pictures of the window, leaving) is the backend's to do.
class GameScriptTarget : public engine::ScriptTarget {
public:
    GameScriptTarget(Veltrino& game, engine::KeyboardFocus& keyboard) : game_(game), keyboard_(keyboard) {}

    void pointer(engine::TouchPhase phase, engine::Point stage) override;
    void backKey() override;
    void typeText(std::string_view utf8) override;
    [[nodiscard]] std::string currentScreen() const override;
    [[nodiscard]] std::optional<engine::ShownObject> shownObject(std::string_view name) const override;
    [[nodiscard]] std::optional<engine::ShownObject> reachableObject(
        const engine::NamePattern& name) const override;

protected:
    // Nobody in the game took the back key: the platform's own handling, which leaves the game.
    virtual void backKeyNotTaken() = 0;

private:
    Veltrino& game_;
    engine::KeyboardFocus& keyboard_;
};

}  // namespace veltrino::app
