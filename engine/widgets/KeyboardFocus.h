#pragma once

#include "engine/core/Signal.h"
#include "engine/platform/TextInputListener.h"
#include "engine/screens/Stage.h"
#include "engine/widgets/Clipboard.h"

namespace veltrino::engine {

class TextInput;

// Which text input of a stage gets the keyboard: at most one. A touch that begins anywhere outside the
// focused input takes the focus away. The backend follows `changed` to route text events and to show
// or hide the on-screen keyboard (NativeWindow::setTextInputListener). The stage and the clipboard
// must outlive it; it must outlive the inputs that use it.
class KeyboardFocus {
public:
    explicit KeyboardFocus(Stage& stage, Clipboard* clipboard = nullptr);

    [[nodiscard]] TextInput* focused() const { return focused_; }
    // Null clears the focus.
    void focus(TextInput* input);
    void clear() { focus(nullptr); }
    // What an input calls as it goes away or is disabled.
    void release(const TextInput& input);

    [[nodiscard]] Clipboard* clipboard() const { return clipboard_; }

    // The new listener for the platform's text events, or null when no input is focused.
    [[nodiscard]] Signal<TextInputListener*>& changed() { return changed_; }

private:
    Clipboard* clipboard_;
    TextInput* focused_ = nullptr;
    Signal<TextInputListener*> changed_;
    ScopedConnection stageTouches_;
};

}  // namespace veltrino::engine
