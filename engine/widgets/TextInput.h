#pragma once

#include "engine/core/Signal.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/platform/TextInputListener.h"
#include "engine/time/DelayedCall.h"
#include "engine/time/Juggler.h"
#include "engine/widgets/ClippedSprite.h"
#include "engine/widgets/KeyboardFocus.h"
#include "engine/widgets/TextEditBuffer.h"
#include "engine/widgets/WidgetStyle.h"

#include <memory>
#include <string>

namespace veltrino::engine {

// A one-line text field: tap to type, a blinking caret, the prompt dimmed while empty, bullets for a
// password, and the editing rules of TextEditBuffer. The focus and the juggler must outlive it.
class TextInput : public Sprite, public TextInputListener {
public:
    static constexpr double kBlinkSeconds = 0.5;

    TextInput(float width, float height, WidgetFonts fonts, KeyboardFocus& focus, Juggler& juggler);
    ~TextInput() override;

    [[nodiscard]] std::string text() const { return buffer_.text(); }
    // Filtered and limited like typed text, but not a change: `changed` is for the player's edits.
    void setText(std::string_view utf8);
    [[nodiscard]] const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string prompt);
    // In characters; 0 for none.
    void setMaxLength(std::size_t maxLength);
    [[nodiscard]] std::size_t maxLength() const { return buffer_.maxLength(); }
    void setFilter(TextFilter filter);
    void setDisplayAsPassword(bool masked);
    [[nodiscard]] bool displayAsPassword() const { return masked_; }
    // A disabled field loses the focus, cannot take it and shows dimmed.
    void setEnabled(bool enabled);
    [[nodiscard]] bool enabled() const { return enabled_; }

    // After every edit by the player that changed the text (the filter has run by then).
    [[nodiscard]] Signal<>& changed() { return changed_; }

    [[nodiscard]] bool hasFocus() const { return focus_.focused() == this; }
    void setFocus();
    [[nodiscard]] std::size_t caret() const { return buffer_.caret(); }
    [[nodiscard]] bool caretShown() const { return caret_->visible(); }
    // What is drawn: the text, its bullets, or the prompt while empty.
    [[nodiscard]] const std::string& shownText() const;
    [[nodiscard]] bool showsPrompt() const { return promptField_->visible(); }

    void textInput(std::string_view utf8) override;
    void textEditing(std::string_view, int, int) override {}
    void editKey(EditKey key) override;
    void clipboardChanged() override {}

    // The whole box is one target.
    [[nodiscard]] DisplayObject* hitTest(Point local) override;

private:
    friend class KeyboardFocus;
    void focusChanged(bool focused);
    void userEdit(bool changed);
    void refresh();
    void restartBlink();

    float width_, height_;
    WidgetFonts fonts_;
    KeyboardFocus& focus_;
    Juggler& juggler_;
    TextEditBuffer buffer_;
    std::string prompt_;
    bool masked_ = false;
    bool enabled_ = true;
    std::shared_ptr<Quad> rim_;
    std::shared_ptr<ClippedSprite> clip_;
    std::shared_ptr<TextField> textField_, promptField_;
    std::shared_ptr<Quad> caret_;
    std::shared_ptr<DelayedCall> blink_;
    Signal<> changed_;
};

}  // namespace veltrino::engine
