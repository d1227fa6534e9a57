/*
 * Joins an edit buffer, which holds the text and the caret, to the display objects that show them
 * and to a shared keyboard focus. A tap asks for the focus, and typed text and keys count only
 * while the field has it. Edits go to the buffer first, then refresh rebuilds the display from it.
 * The changed signal comes from user edits alone; setText, setMaxLength and setFilter do not emit
 * it.
 */
#include "engine/widgets/TextInput.h"

#include "engine/input/TouchEvent.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/TextMeasure.h"

#include <algorithm>

namespace veltrino::engine {
namespace {

constexpr float kPaddingX = 24.f;
constexpr float kRim = 3.f;
constexpr float kCaretWidth = 3.f;
constexpr float kDisabledAlpha = 0.5f;

// One mask character per code point, so the buffer's caret index is also valid in the mask. A font
// without the bullet gets asterisks.
std::u32string maskFor(const BitmapFont* font, std::size_t length) {
    const char32_t bullet = font != nullptr && font->glyph(U'\u2022') != nullptr ? U'\u2022' : U'*';
    return std::u32string(length, bullet);
}

}  // namespace

TextInput::TextInput(float width, float height, WidgetFonts fonts, KeyboardFocus& focus, Juggler& juggler)
    : width_(width), height_(height), fonts_(std::move(fonts)), focus_(focus), juggler_(juggler) {
    // Capped at half the height: a field 30 high gets radius 15, one 60 high gets 20.
    const float radius = std::min(20.f, height / 2.f);
    rim_ = std::make_shared<Quad>(width, height);
    rim_->setCornerRadius(radius);
    addChild(rim_);
    auto face = std::make_shared<Quad>(width - 2.f * kRim, height - 2.f * kRim);
    // Darker at the top: the field looks sunk into the page.
    face->setGradient(0xECEEF6, 0xFFFFFF);
    // Smaller by the rim's width, so the rim keeps the same thickness around the corners.
    face->setCornerRadius(radius - kRim);
    face->setPosition(kRim, kRim);
    addChild(face);

    const float size = height * 0.45f;
    clip_ = std::make_shared<ClippedSprite>(width - 2.f * kPaddingX, height);
    clip_->setX(kPaddingX);
    promptField_ = std::make_shared<TextField>(width - 2.f * kPaddingX, height, "", fonts_.regular, size,
                                               widgetColors::kPrompt);
    promptField_->setHAlign(HAlign::Left);
    promptField_->setAutoScale(true);
    textField_ = std::make_shared<TextField>(width, height, "", fonts_.regular, size, widgetColors::kLabel);
    textField_->setHAlign(HAlign::Left);
    caret_ = std::make_shared<Quad>(kCaretWidth, size * 1.15f, widgetColors::kAccent);
    caret_->setY((height - caret_->quadHeight()) / 2.f);
    caret_->setVisible(false);
    clip_->addChild(promptField_);
    clip_->addChild(textField_);
    clip_->addChild(caret_);
    addChild(clip_);

    addTouchListener([this](TouchEvent& event) {
        if (event.phase() == TouchPhase::Ended && event.isOver(*this)) setFocus();
    });
    // Comes last because it uses the rim, both text fields, the clip and the caret.
    refresh();
}

// The focus was given a plain pointer to this field, so it has to let go before the field is gone.
// The focus object must therefore outlive the field.
TextInput::~TextInput() { focus_.release(*this); }

void TextInput::setText(std::string_view utf8) {
    buffer_.setText(utf8);
    refresh();
}

void TextInput::setPrompt(std::string prompt) {
    prompt_ = std::move(prompt);
    refresh();
}

void TextInput::setMaxLength(std::size_t maxLength) {
    buffer_.setMaxLength(maxLength);
    refresh();
}

void TextInput::setFilter(TextFilter filter) {
    buffer_.setFilter(std::move(filter));
    refresh();
}

void TextInput::setDisplayAsPassword(bool masked) {
    masked_ = masked;
    refresh();
}

void TextInput::setEnabled(bool enabled) {
    enabled_ = enabled;
    setAlpha(enabled ? 1.f : kDisabledAlpha);
    if (!enabled) focus_.release(*this);
}

void TextInput::setFocus() {
    if (enabled_) focus_.focus(this);
}

const std::string& TextInput::shownText() const {
    // In a masked field the text field holds the mask, so this returns the mask characters and not
    // what was typed.
    return showsPrompt() ? promptField_->text() : textField_->text();
}

void TextInput::textInput(std::string_view utf8) {
    if (!hasFocus()) return;
    userEdit(buffer_.insert(utf8));
}

void TextInput::editKey(EditKey key) {
    if (!hasFocus()) return;
    switch (key) {
        case EditKey::Backspace:
            userEdit(buffer_.backspace());
            return;
        case EditKey::Delete:
            userEdit(buffer_.deleteForward());
            return;
        case EditKey::Left:
            buffer_.moveLeft();
            break;
        case EditKey::Right:
            buffer_.moveRight();
            break;
        case EditKey::Home:
            buffer_.moveHome();
            break;
        case EditKey::End:
            buffer_.moveEnd();
            break;
        case EditKey::Enter:
            focus_.clear();
            return;
        case EditKey::Copy:
            // A password never leaves its field.
            if (!masked_ && focus_.clipboard() != nullptr) focus_.clipboard()->setText(buffer_.text());
            return;
        case EditKey::Paste:
            // Pasted text takes the same path as typed text, so the length limit and the filter
            // apply and line breaks are dropped.
            if (focus_.clipboard() != nullptr) userEdit(buffer_.insert(focus_.clipboard()->text()));
            return;
    }
    // Only the caret moves get here; the edits above have already refreshed through userEdit.
    refresh();
}

// The refresh comes first, so listeners find the display up to date. An edit without effect, such
// as Backspace at the start or a character the filter takes out, emits nothing.
void TextInput::userEdit(bool changed) {
    refresh();
    if (changed) changed_.emit();
}

void TextInput::focusChanged(bool focused) {
    rim_->setGradient(focused ? widgetColors::kAccentLight : 0xB9BCD0,
                      focused ? widgetColors::kAccent : 0x8A8DA6);
    if (!focused) {
        // Hiding the caret in refresh does not stop the timer, which would soon show it again in a
        // field without focus.
        if (blink_) blink_->cancel();
        blink_.reset();
    }
    refresh();
}

// Runs on each refresh with focus, so the caret stays visible while the user types or moves it.
// The previous call is cancelled first, or two timers would toggle the same caret.
void TextInput::restartBlink() {
    if (blink_) blink_->cancel();
    caret_->setVisible(true);
    blink_ = juggler_.delayedCall([this] { caret_->setVisible(!caret_->visible()); }, kBlinkSeconds, 0);
    blink_->guard(lifetimeToken());
}

void TextInput::refresh() {
    if (!hasFocus()) rim_->setGradient(0xB9BCD0, 0x8A8DA6);
    const std::u32string& chars = buffer_.characters();
    const std::u32string shown = masked_ ? maskFor(fonts_.regular.get(), chars.size()) : chars;
    const bool empty = chars.empty();
    promptField_->setText(prompt_);
    promptField_->setVisible(empty && !prompt_.empty());
    textField_->setVisible(!empty);

    const BitmapFont* font = fonts_.regular.get();
    const float size = textField_->fontSize();
    const float full = font != nullptr ? advanceWidth(*font, shown, size) : 0.f;
    // Measured on the shown string, so in a masked field the caret follows the widths of the mask
    // characters.
    const float caretX =
        font != nullptr ? advanceWidth(*font, std::u32string_view(shown).substr(0, buffer_.caret()), size)
                        : 0.f;
    // A box wider than the text keeps it on one line; it slides left so the caret stays in view.
    textField_->setText(encodeUtf8(shown));
    textField_->setSize(full + width_, height_);
    const float view = clip_->clipRect().width - kCaretWidth;
    float offset = textField_->x();
    // Starts from the old offset and slides only as far as the caret needs. With a view of 200 and
    // text 300 wide, a caret at the end moves the offset from 0 to -100; Home then brings it back
    // to 0.
    offset = std::min(offset, view - caretX);
    offset = std::max(offset, -caretX);
    // Leaves no gap on the right after a deletion: when that text shrinks to 250, the offset rises
    // from -100 to -50. Text that fits the view sits at 0.
    offset = std::min(0.f, std::max(offset, std::min(0.f, view - full)));
    textField_->setX(offset);
    caret_->setX(offset + caretX);

    if (hasFocus()) {
        restartBlink();
    } else {
        caret_->setVisible(false);
    }
}

// The whole rectangle answers as the field itself and no child is ever returned, so taps on the
// text, the prompt or the padding all reach the field's own listener.
DisplayObject* TextInput::hitTest(Point local) {
    if (!takesTouches()) return nullptr;
    return Rect{0.f, 0.f, width_, height_}.contains(local) ? this : nullptr;
}

}  // namespace veltrino::engine
