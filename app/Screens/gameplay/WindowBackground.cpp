/*
 * Sets one background colour in two places, the native window and the stage.
 */
#include "app/Screens/gameplay/WindowBackground.h"

#include "app/Veltrino.h"
#include "engine/platform/NativeWindow.h"
#include "engine/screens/Stage.h"

namespace veltrino::app {

void restoreWindowBackground(engine::NativeWindow& window, engine::DisplayObject& onStage) {
    window.setBackgroundColor(Veltrino::kBackgroundColor);
    // An object not on a stage has some other root; then only the window changes.
    if (auto* stage = dynamic_cast<engine::Stage*>(&onStage.root()))
        stage->setColor(Veltrino::kBackgroundColor);
}

}  // namespace veltrino::app
