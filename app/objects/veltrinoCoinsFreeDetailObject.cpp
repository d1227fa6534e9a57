/*
 * Shows the free coins as a row of icons, with either a countdown to the next coin or a picture
 * saying the row is full. The constructor loads the stored coins and chooses between the two.
 * While coins are lacking, a frame handler calls evaluate(), which credits coins that have fallen
 * due, redraws the row and updates the countdown; once the row is full, showFull() swaps the texts
 * for the picture and ends the handler.
 */
#include "app/objects/veltrinoCoinsFreeDetailObject.h"

#include "app/core/GameAssets.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/objects/CoinRow.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/StageViewport.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameHandler.h"
#include "engine/time/Juggler.h"

namespace veltrino::app {

namespace {

constexpr float kIconSide = 100.f, kIconStep = 58.f;
constexpr float kCaptionTop = 16.f, kCaptionHeight = 36.f, kCaptionSize = 30.f;
constexpr float kCountdownHeight = 56.f, kCountdownSize = 50.f;
constexpr float kIconsMiddle = 178.f;  // from the panel's top
constexpr std::uint32_t kGold = 0xFFC629, kLight = 0xFFF3B0;

}  // namespace

veltrinoCoinsFreeDetailObject::veltrinoCoinsFreeDetailObject(const Uses& uses) : uses_(uses) {
    setName("freeCoinsDetail");
    setTouchable(false);
    coins_ = loadFreeCoins(uses_.store, now());
    const engine::AssetStore& store = uses_.assets.store();
    panel_ = std::make_shared<engine::Image>(store.getTexture("veltrinoCoinsFreeDetailBg"));
    panel_->setName("veltrinoCoinsFreeDetailBg");
    const float left = (engine::kStageWidth - panel_->width()) / 2.f;
    panel_->setPosition(left, kTop);
    addChild(panel_);

    for (std::size_t i = 0; i < icons_.size(); ++i) {
        auto icon = std::make_shared<engine::Image>(store.getTexture("veltrinoCoinYellowOutline"));
        icon->setName("freeDetailCoin" + std::to_string(i + 1));
        icon->setSize(kIconSide, kIconSide);
        icon->setPivot(kIconSide / 2.f, kIconSide / 2.f);
        // The step is smaller than an icon's side, so the icons overlap: ten of them span 100 + 58
        // * 9 = 622. The extra kIconSide, halved with the rest, moves from the row's left edge to
        // the first icon's centre, where its pivot is.
        const float rowWidth = kIconSide + kIconStep * static_cast<float>(icons_.size() - 1);
        icon->setPosition(
            (engine::kStageWidth - rowWidth + kIconSide) / 2.f + kIconStep * static_cast<float>(i),
            kTop + kIconsMiddle);
        icons_[i] = icon;
        addChild(icon);
    }

    if (coins_.count < FreeCoins::max) {
        caption_ = std::make_shared<engine::TextField>(panel_->width(), kCaptionHeight, "FREE COIN IN",
                                                       uses_.assets.RobotoBoldFont(), kCaptionSize, kLight);
        caption_->setName("freeCoinCaption");
        caption_->setPosition(left, kTop + kCaptionTop);
        addChild(caption_);
        countdown_ = std::make_shared<engine::TextField>(
            panel_->width(), kCountdownHeight, "", uses_.assets.RobotoBoldFont(), kCountdownSize, kGold);
        countdown_->setName("freeCoinDetailCountdown");
        countdown_->setPosition(left, kTop + kCaptionTop + kCaptionHeight);
        addChild(countdown_);
        evaluating_ = uses_.juggler.onEnterFrame([this](double /*seconds*/) { evaluate(); });
        // The callback holds a bare this, so the handler is tied to this object's lifetime token.
        evaluating_->guard(lifetimeToken());
    } else {
        showFull();
    }
    drawIcons();
    // Fills the countdown at once; it was created with an empty text.
    evaluate();
}

veltrinoCoinsFreeDetailObject::~veltrinoCoinsFreeDetailObject() { destroy(); }

DateTime veltrinoCoinsFreeDetailObject::now() const { return DateTime{uses_.clock.wallMillis()}; }

void veltrinoCoinsFreeDetailObject::evaluate() {
    // The icons are redrawn only when a coin was credited, not on every frame.
    if (creditFreeCoins(coins_, uses_.store, now()).credited) drawIcons();
    if (coins_.count < FreeCoins::max) {
        if (fullImage_) {
            fullImage_->removeFromParent();
            fullImage_.reset();
        }
        if (countdown_) countdown_->setText(detailCountdown(coins_, now()));
        return;
    }
    // The constructor may have called showFull() already; the check avoids a second picture.
    if (!fullImage_) showFull();
}

void veltrinoCoinsFreeDetailObject::showFull() {
    // Both texts are null when the row was full from the start.
    if (caption_) caption_->removeFromParent();
    if (countdown_) countdown_->removeFromParent();
    caption_.reset();
    countdown_.reset();
    // A full row has nothing left to count. This can run inside the handler's own callback, by way
    // of evaluate().
    if (evaluating_) evaluating_->cancel();
    evaluating_.reset();
    fullImage_ = std::make_shared<engine::Image>(uses_.assets.store().getTexture("freeCoinsFullText"));
    fullImage_->setName("freeCoinsFullText");
    fullImage_->setPosition((engine::kStageWidth - fullImage_->width()) / 2.f, kTop + kCaptionTop);
    addChild(fullImage_);
}

void veltrinoCoinsFreeDetailObject::drawIcons() {
    drawCoinRow(icons_, uses_.assets.store(), coins_.count, "veltrinoCoinYellowOutline");
}

void veltrinoCoinsFreeDetailObject::destroy() {
    // The destructor calls this too; after an earlier destroy() the handler is null and the cancel
    // is skipped.
    if (evaluating_) evaluating_->cancel();
    evaluating_.reset();
    removeChildren();
}

}  // namespace veltrino::app
