/*
 * Carries a play script's input into the running game and answers its questions about what is
 * shown. Touches and the back key go in through the stage, text through the focused field; both
 * object queries share one helper, which reports bounds and, for a text field, its text.
 */
#include "app/core/GameScriptTarget.h"

#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "engine/display/TextField.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/screens/Stage.h"
#include "engine/widgets/KeyboardFocus.h"
#include "engine/widgets/TextInput.h"

#include <stdexcept>

namespace veltrino::app {

void GameScriptTarget::pointer(engine::TouchPhase phase, engine::Point stage) {
    // Pointer 0 in each call, so press, move and release belong to one finger.
    game_.stage().touches().onPointer(0, phase, stage.x, stage.y);
}

void GameScriptTarget::backKey() {
    if (!game_.stage().backKey().dispatch()) backKeyNotTaken();
}

void GameScriptTarget::typeText(std::string_view utf8) {
    engine::TextInput* field = keyboard_.focused();
    // Throwing makes the script step fail instead of losing the text.
    if (field == nullptr) throw std::runtime_error("no text field has the keyboard");
    field->textInput(utf8);
}

std::string GameScriptTarget::currentScreen() const {
    // There is no navigator until loading has finished; the name is empty until then.
    const engine::ScreenNavigator* navigator = game_.root().navigator();
    return navigator != nullptr ? navigator->activeScreenName() : std::string();
}

namespace {

std::optional<engine::ShownObject> described(const engine::DisplayObject* found) {
    if (found == nullptr) return std::nullopt;
    const auto* label = dynamic_cast<const engine::TextField*>(found);
    return engine::ShownObject{found->bounds(nullptr),
                               label != nullptr ? std::optional(label->text()) : std::nullopt};
}

}  // namespace

std::optional<engine::ShownObject> GameScriptTarget::shownObject(std::string_view name) const {
    return described(game_.stage().findShown(name));
}

// A cover over a pad, or a dialog over a button, takes the touch: the touch must land on the object
// or on something inside it.
std::optional<engine::ShownObject> GameScriptTarget::reachableObject(const engine::NamePattern& name) const {
    engine::Stage& stage = game_.stage();
    return described(stage.findShown([&](const engine::DisplayObject& object) {
        if (!name.matches(object.name())) return false;
        // Only the middle is tested, so an object covered just at its edge still counts as
        // reachable.
        const engine::DisplayObject* hit = stage.hitTest(object.bounds(nullptr).middle());
        return hit != nullptr && object.isAncestorOf(*hit);
    }));
}

}  // namespace veltrino::app
