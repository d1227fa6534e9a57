#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/AlertDialogs.h"
#include "engine/widgets/DialogMarkup.h"
#include "engine/widgets/WidgetStyle.h"

namespace veltrino::engine {
class DialogManager;
class Juggler;
class Stage;
class ToastManager;
}  // namespace veltrino::engine

namespace veltrino::app {

// Dialogs and toasts drawn by the engine on the stage's overlay, so they look alike everywhere and
// outlive the screen that asked. The fonts exist only once the assets are loaded, so the controls
// are made at first use.
class OverlayAlertDialogs final : public AlertDialogs {
public:
    OverlayAlertDialogs(engine::Stage& stage, engine::Juggler& juggler,
                        std::function<engine::WidgetFonts()> fonts, engine::Platform platform);
    ~OverlayAlertDialogs() override;

    void alert(const std::string& message, const std::string& title, const std::vector<std::string>& buttons,
               bool dismissable, CloseCallback onClose) override;
    void toast(const std::string& text) override;
    [[nodiscard]] RequestToast requestToast(const std::string& text) override;

private:
    engine::ToastManager& toasts();

    engine::Stage& stage_;
    engine::Juggler& juggler_;
    std::function<engine::WidgetFonts()> fonts_;
    engine::Platform platform_;
    std::unique_ptr<engine::DialogManager> dialogs_;
    std::unique_ptr<engine::ToastManager> toasts_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();  // for request toasts that outlive this
};

}  // namespace veltrino::app
