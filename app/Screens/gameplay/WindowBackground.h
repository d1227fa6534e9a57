#pragma once

namespace veltrino::engine {
class DisplayObject;
class NativeWindow;
}  // namespace veltrino::engine

namespace veltrino::app {

// Puts the game's own background colour back on the stage `onStage` is shown on and on the native
// window, whatever an effect of the board left there.
void restoreWindowBackground(engine::NativeWindow& window, engine::DisplayObject& onStage);

}  // namespace veltrino::app
