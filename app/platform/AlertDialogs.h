#pragma once

#include <functional>
#include <string>
#include <vector>

namespace veltrino::app {

// The only ways the player hears of a failure: alert dialogs and short toasts. Messages may carry
// the dialog markup ("<br/>", "<b>"…"</b>"); the implementation applies the platform's rule.
class AlertDialogs {
public:
    // Index of the pressed button counting from 0, or this when the dialog was dismissed.
    static constexpr int dismissed = -1;

    using CloseCallback = std::function<void(int buttonIndex)>;

    virtual ~AlertDialogs() = default;
    virtual void alert(const std::string& message, const std::string& title,
                       const std::vector<std::string>& buttons, bool dismissable, CloseCallback onClose) = 0;
    virtual void toast(const std::string& text) = 0;
};

}  // namespace veltrino::app
