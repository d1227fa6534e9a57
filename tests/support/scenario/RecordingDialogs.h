#pragma once

#include "app/platform/AlertDialogs.h"
#include "engine/core/Signal.h"
#include "engine/screens/Stage.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrino::support {

// Keeps every alert and toast the game showed, with its buttons; the test answers an alert as the
// player would, by pressing one of its buttons or dismissing it. As on the device, alerts come one at
// a time (the first not yet answered is the one shown) and the one shown takes the back key.
class RecordingDialogs final : public app::AlertDialogs {
public:
    explicit RecordingDialogs(engine::Stage& stage)
        : backKey_(stage.backKey().listen(engine::BackKeyTier::Dialog, [this] {
              const Alert* shown = open();
              if (shown == nullptr) return false;
              if (shown->dismissable) dismiss();
              return true;
          })) {}

    struct Alert {
        std::string message;
        std::string title;
        std::vector<std::string> buttons;
        bool dismissable = false;
        CloseCallback onClose;
        bool answered = false;
    };

    void alert(const std::string& message, const std::string& title, const std::vector<std::string>& buttons,
               bool dismissable, CloseCallback onClose) override {
        alerts_.push_back({message, title, buttons, dismissable, std::move(onClose)});
    }
    void toast(const std::string& text) override { toasts_.push_back(text); }
    [[nodiscard]] app::RequestToast requestToast(const std::string& text) override {
        toasts_.push_back(text);
        requests_->push_back({text, false});
        return app::RequestToast([requests = std::weak_ptr(requests_), index = requests_->size() - 1] {
            if (const auto shown = requests.lock()) (*shown)[index].ended = true;
        });
    }

    [[nodiscard]] const std::vector<Alert>& alerts() const { return alerts_; }
    [[nodiscard]] const std::vector<std::string>& toasts() const { return toasts_; }
    // The request toasts whose request has not ended them (each also ends by itself, as a toast does).
    [[nodiscard]] std::vector<std::string> requestToastsNotEnded() const {
        std::vector<std::string> open;
        for (const auto& [text, ended] : *requests_) {
            if (!ended) open.push_back(text);
        }
        return open;
    }
    // The alert shown: the first not yet answered, or null.
    [[nodiscard]] const Alert* open() const {
        for (const Alert& alert : alerts_) {
            if (!alert.answered) return &alert;
        }
        return nullptr;
    }

    // Presses the open alert's button with this caption.
    void press(const std::string& caption) {
        Alert& alert = openAlert();
        for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
            if (alert.buttons[i] == caption) return close(alert, static_cast<int>(i));
        }
        throw std::logic_error("the open alert has no button \"" + caption + "\"");
    }
    // Closes the open alert without a button, as the back key or a tap beside it would.
    void dismiss() {
        Alert& alert = openAlert();
        if (!alert.dismissable) throw std::logic_error("the open alert cannot be dismissed");
        close(alert, dismissed);
    }

private:
    Alert& openAlert() {
        for (Alert& alert : alerts_) {
            if (!alert.answered) return alert;
        }
        throw std::logic_error("no alert is open");
    }
    static void close(Alert& alert, int button) {
        alert.answered = true;
        if (alert.onClose) {
            const CloseCallback done = alert.onClose;  // the callback may show the next alert
            done(button);
        }
    }

    std::vector<Alert> alerts_;
    struct Request {
        std::string text;
        bool ended;
    };
    std::vector<std::string> toasts_;
    std::shared_ptr<std::vector<Request>> requests_ = std::make_shared<std::vector<Request>>();
    engine::ScopedConnection backKey_;
};

}  // namespace veltrino::support
