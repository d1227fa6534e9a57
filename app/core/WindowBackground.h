#pragma once

#include <cstdint>

namespace veltrino::engine {
class DisplayObject;
class NativeWindow;
}  // namespace veltrino::engine

namespace veltrino::app {

// One colour behind everything: on the native window and on the stage that `onStage` is drawn on.
void setWindowBackground(engine::NativeWindow& window, engine::DisplayObject& onStage, std::uint32_t rgb);

// The game's own background colour, back on the native window and on the stage that `onStage` is
// drawn on (after an effect changed it, or when a screen that follows one opens).
void restoreWindowBackground(engine::NativeWindow& window, engine::DisplayObject& onStage);

}  // namespace veltrino::app
