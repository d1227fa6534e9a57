#include "engine/widgets/DialogManager.h"

#include "engine/display/ObjectTween.h"

namespace veltrino::engine {
namespace {

constexpr double kFadeSeconds = 0.18;
constexpr double kPopSeconds = 0.3;
constexpr float kPopFrom = 0.85f;

}  // namespace

DialogManager::DialogManager(Stage& stage, Juggler& juggler, WidgetFonts fonts, Platform platform)
    : stage_(stage),
      juggler_(juggler),
      fonts_(std::move(fonts)),
      platform_(std::move(platform)),
      layer_(std::make_shared<Sprite>()) {
    stage_.overlayLayer().addChild(layer_);
    // A dialog takes the back key whatever it does with it: a screen never sees it behind a dialog.
    backKey_ = stage_.backKey().listen(BackKeyTier::Dialog, [this] {
        if (!current_) return false;
        current_->dismiss();
        return true;
    });
}

DialogManager::~DialogManager() { layer_->removeFromParent(); }

void DialogManager::show(DialogRequest request) {
    waiting_.push_back(std::move(request));
    if (!current_) showNext();
}

void DialogManager::showNext() {
    if (waiting_.empty()) return;
    DialogRequest request = std::move(waiting_.front());
    waiting_.pop_front();
    currentCallback_ = std::move(request.onClose);
    current_ =
        std::make_shared<AlertDialog>(request, fonts_, platform_, stage_.stageWidth(), stage_.stageHeight());
    current_->closed().connect([this](int result) { onClosed(result); });
    current_->messageView().enableGlide(juggler_);
    layer_->addChild(current_);

    current_->setAlpha(0.f);
    tweenObject(juggler_, *current_, kFadeSeconds).to(TweenProperty::Alpha, 1.f);
    Sprite& card = current_->card();
    card.setScale(kPopFrom);
    tweenObject(juggler_, card, kPopSeconds, Transition::EaseOutBack).to(TweenProperty::Scale, 1.f);
}

void DialogManager::onClosed(int result) {
    // The next dialog is up before the callback runs, so a dialog the callback asks for queues behind
    // those already waiting.
    auto callback = std::move(currentCallback_);
    const std::shared_ptr<AlertDialog> closing = std::move(current_);
    // Its tweens end by themselves once it is gone.
    layer_->removeChild(*closing);
    showNext();
    if (callback) callback(result);
}

}  // namespace veltrino::engine
