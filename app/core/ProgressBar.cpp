/*
 * Shows loading progress by scaling a quad that is built once at full length, and ties the life of
 * a logo placed in another layer to this sprite.
 */
#include "app/core/ProgressBar.h"

#include "engine/core/StageViewport.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"

#include <algorithm>

namespace veltrino::app {

ProgressBar::ProgressBar(int width, int height, engine::TextureRegion logo, engine::Sprite& logoLayer) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // At a height of 20 the inset is 4, so the corner radius is 8 and the bar is 12 high.
    const float inset = 0.2f * h;

    logo_ = std::make_shared<engine::Image>(std::move(logo));
    logo_->setName("logo");
    logo_->setSize(kLogoWidth, kLogoHeight);
    logo_->setPosition((engine::kStageWidth - kLogoWidth) / 2.f, kLogoTop);
    logoLayer.addChild(logo_);

    background_ = std::make_shared<engine::Quad>(w, h, 0x000000);
    background_->setCornerRadius(2.f * inset);
    background_->setAlpha(0.6f);
    addChild(background_);

    bar_ = std::make_shared<engine::Quad>(w - 2.f * inset, h - 2.f * inset);
    bar_->setGradient(0xEEEEEE, 0xAAAAAA);
    bar_->setPosition(inset, inset);
    bar_->setScaleX(0.f);
    addChild(bar_);
}

// The logo is a child of another layer, so taking this sprite away does not by itself take the
// logo off the stage.
ProgressBar::~ProgressBar() { hideLogo(); }

void ProgressBar::setRatio(double ratio) {
    ratio_ = std::clamp(ratio, 0.0, 1.0);
    bar_->setScaleX(static_cast<float>(ratio_));
}

void ProgressBar::hideLogo() {
    if (!logo_) return;
    logo_->removeFromParent();
    logo_.reset();
}

}  // namespace veltrino::app
