/*
 * Turns script steps into calls on the stage's touch and back-key handling and on the focused text
 * field, and answers script queries from the navigator and the displayed objects.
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
    game_.stage().touches().onPointer(0, phase, stage.x, stage.y);
}

void GameScriptTarget::backKey() {
    if (!game_.stage().backKey().dispatch()) backKeyNotTaken();
}

void GameScriptTarget::typeText(std::string_view utf8) {
    engine::TextInput* field = keyboard_.focused();
    if (field == nullptr) throw std::runtime_error("no text field has the keyboard");
    field->textInput(utf8);
}

std::string GameScriptTarget::currentScreen() const {
    // The root has no navigator until loading is complete, so before that the name is an empty
    // string.
    const engine::ScreenNavigator* navigator = game_.root().navigator();
    return navigator != nullptr ? navigator->activeScreenName() : std::string();
}

std::optional<engine::ShownObject> GameScriptTarget::shownObject(std::string_view name) const {
    const engine::DisplayObject* found = game_.stage().findShown(name);
    if (found == nullptr) return std::nullopt;
    // For an object that is not a TextField the cast gives null, so its text is nullopt while its
    // bounds are still reported.
    const auto* label = dynamic_cast<const engine::TextField*>(found);
    return engine::ShownObject{found->bounds(nullptr),
                               label != nullptr ? std::optional(label->text()) : std::nullopt};
}

}  // namespace veltrino::app
