#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace veltrino::app {

// The toast of a request under way, held by whoever waits for the answer: it ends when the answer
// comes (end()) or the holder goes (a screen left), or by itself as every toast does.
class RequestToast {
public:
    RequestToast() = default;
    explicit RequestToast(std::function<void()> end) : end_(std::move(end)) {}
    ~RequestToast() { end(); }
    RequestToast(RequestToast&& other) noexcept : end_(std::exchange(other.end_, {})) {}
    RequestToast& operator=(RequestToast&& other) noexcept {
        if (this != &other) {
            end();
            end_ = std::exchange(other.end_, {});
        }
        return *this;
    }
    RequestToast(const RequestToast&) = delete;
    RequestToast& operator=(const RequestToast&) = delete;

    void end() {
        if (end_) std::exchange(end_, {})();
    }

private:
    std::function<void()> end_;
};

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
    // A toast that ends with its request; where toasts cannot be taken back, a plain one.
    [[nodiscard]] virtual RequestToast requestToast(const std::string& text) {
        toast(text);
        return {};
    }
};

}  // namespace veltrino::app
