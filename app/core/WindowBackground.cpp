/*
 * Applies one colour to both the native window and the stage at the root of a display object's
 * tree.
 */
#include "app/core/WindowBackground.h"

#include "app/Veltrino.h"
#include "engine/platform/NativeWindow.h"
#include "engine/screens/Stage.h"

namespace veltrino::app {

void setWindowBackground(engine::NativeWindow& window, engine::DisplayObject& onStage, std::uint32_t rgb) {
    window.setBackgroundColor(rgb);
    // An object outside a stage has another root, so only the window changes.
    if (auto* stage = dynamic_cast<engine::Stage*>(&onStage.root())) stage->setColor(rgb);
}

void restoreWindowBackground(engine::NativeWindow& window, engine::DisplayObject& onStage) {
    setWindowBackground(window, onStage, Veltrino::kBackgroundColor);
}

}  // namespace veltrino::app
