/*
 * Passes alerts to a DialogManager and toasts to a ToastManager, each made on its first use and
 * then kept. Both toast calls go through toasts(), so they share one manager. The fonts are asked
 * for only at that moment, so nothing may be shown before the assets are loaded.
 */
#include "program/services/OverlayAlertDialogs.h"

#include <utility>

#include "engine/screens/Stage.h"
#include "engine/widgets/AlertDialog.h"
#include "engine/widgets/DialogManager.h"
#include "engine/widgets/ToastManager.h"

namespace veltrino::app {

// onClose is handed to the engine as it is, so both sides must mean the same number by a
// dismissal.
static_assert(AlertDialogs::dismissed == engine::kDialogDismissed);

OverlayAlertDialogs::OverlayAlertDialogs(engine::Stage& stage, engine::Juggler& juggler,
                                         std::function<engine::WidgetFonts()> fonts,
                                         engine::Platform platform)
    : stage_(stage), juggler_(juggler), fonts_(std::move(fonts)), platform_(std::move(platform)) {}

// Defined here because the header only declares the two managers, and unique_ptr needs their full
// types to delete them.
OverlayAlertDialogs::~OverlayAlertDialogs() = default;

void OverlayAlertDialogs::alert(const std::string& message, const std::string& title,
                                const std::vector<std::string>& buttons, bool dismissable,
                                CloseCallback onClose) {
    if (!dialogs_) dialogs_ = std::make_unique<engine::DialogManager>(stage_, juggler_, fonts_(), platform_);
    dialogs_->show({message, title, buttons, dismissable, std::move(onClose)});
}

engine::ToastManager& OverlayAlertDialogs::toasts() {
    if (!toasts_) {
        toasts_ = std::make_unique<engine::ToastManager>(stage_.overlayLayer(), juggler_, fonts_(),
                                                         stage_.stageWidth(), stage_.stageHeight());
    }
    return *toasts_;
}

void OverlayAlertDialogs::toast(const std::string& text) { (void)toasts().show(text); }

RequestToast OverlayAlertDialogs::requestToast(const std::string& text) {
    const engine::ToastManager::Shown shown = toasts().show(text);
    // toasts_ is already made by the call above; the weak pointer expires with this object, and
    // hiding is then skipped.
    return RequestToast([this, shown, alive = std::weak_ptr<char>(alive_)] {
        if (!alive.expired()) toasts_->hide(shown);
    });
}

}  // namespace veltrino::app
