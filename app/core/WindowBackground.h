#pragma once

namespace veltrino::engine {
class DisplayObject;
class NativeWindow;
}  // namespace veltrino::engine

namespace veltrino::app {

// The game's own background colour, back on the native window and on the stage that `onStage` is
// drawn on (after an effect changed it, or when a screen that follows one opens).
void restoreWindowBackground(engine::NativeWindow& window, engine::DisplayObject& onStage);

}  // namespace veltrino::app
