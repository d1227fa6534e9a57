#pragma once

#include "engine/core/Signal.h"
#include "engine/screens/Stage.h"
#include "engine/time/Juggler.h"
#include "engine/widgets/AlertDialog.h"
#include "engine/widgets/DialogMarkup.h"
#include "engine/widgets/WidgetStyle.h"

#include <deque>
#include <memory>

namespace veltrino::engine {

// The app's dialogs: shown on the stage's overlay, so they stay on top while screens change beneath,
// one at a time in the order asked for. While one shows it hears the back key before any screen.
// The stage and the juggler must outlive the manager.
class DialogManager {
public:
    DialogManager(Stage& stage, Juggler& juggler, WidgetFonts fonts, Platform platform);
    ~DialogManager();
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // Shows the dialog now, or after those already waiting.
    void show(DialogRequest request);

    [[nodiscard]] AlertDialog* current() const { return current_.get(); }
    [[nodiscard]] std::size_t waitingCount() const { return waiting_.size(); }
    [[nodiscard]] const Platform& platform() const { return platform_; }

private:
    void showNext();
    void onClosed(int result);

    Stage& stage_;
    Juggler& juggler_;
    WidgetFonts fonts_;
    Platform platform_;
    std::shared_ptr<Sprite> layer_;
    std::deque<DialogRequest> waiting_;
    std::shared_ptr<AlertDialog> current_;
    std::function<void(int)> currentCallback_;
    ScopedConnection backKey_;
};

}  // namespace veltrino::engine
