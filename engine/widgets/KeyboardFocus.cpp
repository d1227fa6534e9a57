#include "engine/widgets/KeyboardFocus.h"

#include "engine/input/TouchEvent.h"
#include "engine/widgets/TextInput.h"

namespace veltrino::engine {

KeyboardFocus::KeyboardFocus(Stage& stage, Clipboard* clipboard) : clipboard_(clipboard) {
    // Every touch bubbles up to the stage, so this sees taps anywhere.
    stageTouches_ = stage.addTouchListener([this](TouchEvent& event) {
        if (event.phase() != TouchPhase::Began || focused_ == nullptr) return;
        // A touch on another input hands the focus over when it lifts; clearing it first would
        // flash the on-screen keyboard off and on again.
        for (DisplayObject* node = event.target(); node != nullptr; node = node->parent()) {
            if (auto* input = dynamic_cast<TextInput*>(node); input != nullptr && input->enabled()) return;
        }
        clear();
    });
}

void KeyboardFocus::focus(TextInput* input) {
    if (input == focused_) return;
    TextInput* previous = focused_;
    focused_ = input;
    if (previous != nullptr) previous->focusChanged(false);
    if (focused_ != nullptr) focused_->focusChanged(true);
    changed_.emit(static_cast<TextInputListener*>(focused_));
}

void KeyboardFocus::release(const TextInput& input) {
    if (focused_ == &input) clear();
}

}  // namespace veltrino::engine
