#pragma once

#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/widgets/DialogMarkup.h"
#include "engine/widgets/Scroller.h"
#include "engine/widgets/WidgetStyle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace veltrino::engine {

// What a dialog's close callback gets when it was closed without a button.
inline constexpr int kDialogDismissed = -1;

struct DialogRequest {
    std::string message;  // may carry the dialog markup
    std::string title;
    std::vector<std::string> buttons{"OK"};
    // Dismissable dialogs also close on the back key and on a tap outside the card.
    bool dismissable = true;
    // The pressed button's index from 0, or kDialogDismissed.
    std::function<void(int)> onClose;
};

// A modal card over a dimmed stage: title, message and a row of buttons. The card grows with its
// message up to the stage's height less a margin above and below; a longer message scrolls inside,
// its view cut at a whole line.
class AlertDialog : public Sprite {
public:
    static constexpr float kCardWidth = 620.f;
    static constexpr float kStageMargin = 60.f;

    AlertDialog(const DialogRequest& request, const WidgetFonts& fonts, const Platform& platform,
                float stageWidth, float stageHeight);

    [[nodiscard]] bool dismissable() const { return dismissable_; }
    // Closes with kDialogDismissed if dismissable; false (and nothing happens) otherwise.
    bool dismiss();

    // Fires once, with a button's index or kDialogDismissed.
    [[nodiscard]] Signal<int>& closed() { return closed_; }

    [[nodiscard]] std::size_t buttonCount() const { return buttons_.size(); }
    [[nodiscard]] Button& button(std::size_t index) const { return *buttons_.at(index); }
    [[nodiscard]] Sprite& card() const { return *card_; }
    [[nodiscard]] Scroller& messageView() const { return *messageView_; }

private:
    void close(int result);

    bool dismissable_;
    bool closedOnce_ = false;
    std::shared_ptr<Quad> dim_;
    std::shared_ptr<Sprite> card_;
    std::shared_ptr<Scroller> messageView_;
    std::vector<std::shared_ptr<Button>> buttons_;
    Signal<int> closed_;
};

}  // namespace veltrino::engine
