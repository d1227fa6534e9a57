/*
 * Shows one short message at a time in a rounded box, centred across the stage near its bottom.
 * show() drops the box that is up, builds a new one and queues both its fades on the juggler at
 * once. hide() replaces that schedule with an immediate fade-out. Either way the finished fade-out
 * ends in remove().
 */
#include "engine/widgets/ToastManager.h"

#include "engine/display/ObjectTween.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"

#include <algorithm>

namespace veltrino::engine {
namespace {

constexpr float kTextSize = 30.f;
constexpr float kMaxTextWidth = 560.f;
constexpr float kPaddingX = 36.f;
constexpr float kPaddingY = 22.f;
constexpr float kBottomMargin = 150.f;

}  // namespace

ToastManager::ToastManager(Sprite& overlay, Juggler& juggler, WidgetFonts fonts, float stageWidth,
                           float stageHeight)
    : juggler_(juggler),
      fonts_(std::move(fonts)),
      stageWidth_(stageWidth),
      stageHeight_(stageHeight),
      layer_(std::make_shared<Sprite>()) {
    layer_->setTouchable(false);
    overlay.addChild(layer_);
}

ToastManager::~ToastManager() { layer_->removeFromParent(); }

ToastManager::Shown ToastManager::show(const std::string& text) {
    remove();
    text_ = text;
    ++shown_;
    auto label = std::make_shared<TextField>(kMaxTextWidth, stageHeight_ / 2.f, text, fonts_.regular,
                                             kTextSize, 0xFFFFFF);
    const Rect inked = label->textBounds();
    // The floor of 80 keeps the box at least 80 + 72 = 152 wide, even for an empty text.
    const float width = std::max(inked.width, 80.f) + 2.f * kPaddingX;
    const float height = std::max(inked.height, kTextSize) + 2.f * kPaddingY;
    label->setSize(width, height);
    auto background = std::make_shared<Quad>(width, height, widgetColors::kInk);
    background->setGradient(0x34386E, widgetColors::kInk);
    background->setCornerRadius(std::min(height / 2.f, 34.f));
    background->setAlpha(0.92f);

    current_ = std::make_shared<Sprite>();
    current_->addChild(background);
    current_->addChild(label);
    current_->setPosition((stageWidth_ - width) / 2.f, stageHeight_ - kBottomMargin - height);
    current_->setAlpha(0.f);
    layer_->addChild(current_);

    tweenObject(juggler_, *current_, kFadeInSeconds, Transition::EaseOut).to(TweenProperty::Alpha, 1.f);
    // The delay is 0.25 + 2.0 = 2.25 s, so an undisturbed toast is gone after 2.65 s.
    fadeOut(kFadeInSeconds + kShowSeconds);
    return shown_;
}

void ToastManager::hide(Shown shown) {
    // A number from a replaced toast no longer matches, so a late call leaves the newer one alone;
    // fading_ keeps a repeated call from restarting the fade.
    if (!current_ || shown != shown_ || fading_) return;
    // Drops the unfinished fade-in and the waiting fade-out, which would otherwise compete with
    // the new tween over alpha.
    juggler_.removeTweens(static_cast<const DisplayObject*>(current_.get()));
    fadeOut(0.0);
    fading_ = true;
}

void ToastManager::fadeOut(double delay) {
    tweenObject(juggler_, *current_, kFadeOutSeconds, Transition::EaseIn)
        .to(TweenProperty::Alpha, 0.f)
        ->delay(delay)
        .onComplete([this, shown = current_.get()] {
            if (current_.get() == shown) remove();
        });
}

void ToastManager::remove() {
    if (!current_) return;
    juggler_.removeTweens(static_cast<const DisplayObject*>(current_.get()));
    layer_->removeChild(*current_);
    current_.reset();
    text_.clear();
    fading_ = false;
}

}  // namespace veltrino::engine
