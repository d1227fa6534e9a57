/*
 * Builds the pictures and labels of the challenge and gives each its starting place; adding them
 * to a screen and moving them is left to the caller. Two helpers make untouchable images and
 * labels with common settings, and the constructor then adjusts those that differ. The numerals
 * and the win banner start just outside the right edge of the stage.
 */
#include "app/objects/gameplay/RedemptionWidgets.h"

#include <string>

#include "app/core/GameAssets.h"
#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"

namespace veltrino::app {

namespace {
constexpr std::uint32_t kInk = 0xEFEFEF;
constexpr engine::Point kIconCentre{260.f, 200.f};
constexpr float kIconWidth = 128.f, kIconHeight = 122.f;
// The labels begin 16 beyond the icon's right edge: 260 + 64 + 16 = 340.
constexpr float kLabelsLeft = kIconCentre.x + kIconWidth / 2.f + 16.f, kLabelsWidth = 320.f;
constexpr float kLabelSize = 40.f, kHitsSize = 70.f;
constexpr float kGetReadyAboveBottom = 140.f, kGetReadyHeight = 100.f;

std::shared_ptr<engine::Image> picture(const GameAssets& assets, const char* name, float x, float y) {
    auto image = std::make_shared<engine::Image>(assets.store().getTexture(name));
    image->setName(name);
    // The pivot is the middle of the picture's own size, so x and y give its centre.
    image->setPivot(image->imageWidth() / 2.f, image->imageHeight() / 2.f);
    image->setPosition(x, y);
    image->setTouchable(false);
    return image;
}

std::shared_ptr<engine::TextField> label(const char* name, const char* text,
                                         std::shared_ptr<const engine::BitmapFont> font, float size,
                                         float width, float height) {
    auto field = std::make_shared<engine::TextField>(width, height, text, std::move(font), size, kInk);
    field->setName(name);
    field->setHAlign(engine::HAlign::Left);
    field->setVAlign(engine::VAlign::Center);
    field->setTouchable(false);
    return field;
}
}  // namespace

RedemptionWidgets::RedemptionWidgets(const GameAssets& assets)
    : icon(picture(assets, "redemptionWhiteIcon", kIconCentre.x, kIconCentre.y)),
      timeLeft(label("redemptionTimeLeft", "Time left", assets.RobotoBoldFont(), kLabelSize, kLabelsWidth,
                     kLabelSize * 1.1f)),
      countdown(label("redemptionCountdown", ":20", assets.RobotoRegularFont(), kLabelSize, kLabelsWidth,
                      kLabelSize * 1.1f)),
      hits(label("redemptionHits", "", assets.RobotoBoldFont(), kHitsSize, kLabelsWidth, kHitsSize * 1.1f)),
      largeIcon(picture(assets, "redemptionUsingIcon", engine::kStageWidth / 2.f, kMiddleY)),
      getReady(label("getReady", "GET READY!", assets.RobotoBoldFont(), kHitsSize, engine::kStageWidth,
                     kGetReadyHeight)),
      redeemed(picture(assets, "redeemedHugeText", engine::kStageWidth, kMiddleY)) {
    // picture() took the pivot from the texture's size, so after the resize it is set again, to 64
    // and 61.
    icon->setSize(kIconWidth, kIconHeight);
    icon->setPivot(kIconWidth / 2.f, kIconHeight / 2.f);
    // The three labels stacked beside the icon, spanning its height from the top.
    float top = kIconCentre.y - kIconHeight / 2.f - 8.f;
    // The first top is 200 - 61 - 8 = 131; each label then moves it down by its own box height, 44
    // for the first two, which gives 175 and 219.
    for (const auto& field : {timeLeft, countdown, hits}) {
        field->setPosition(kLabelsLeft, top);
        top += field->boxHeight();
    }
    for (std::size_t i = 0; i < numerals.size(); ++i) {
        // Index 0 gives "hugeText3" and index 2 gives "hugeText1", the order of the countdown.
        const std::string name = "hugeText" + std::to_string(numerals.size() - i);
        numerals[i] = picture(assets, name.c_str(), 0.f, kMiddleY);
        // The width is known only once the picture exists, so x is set here. With a centred pivot,
        // half a width past the stage puts the left edge on its right edge.
        numerals[i]->setX(engine::kStageWidth + numerals[i]->imageWidth() / 2.f);
    }
    getReady->setHAlign(engine::HAlign::Center);
    getReady->setPosition(0.f, engine::kStageHeight - kGetReadyAboveBottom);
    // The banner starts with its left edge on the stage's right edge.
    redeemed->setPivot(0.f, redeemed->imageHeight() / 2.f);
}

std::array<std::shared_ptr<engine::DisplayObject>, 4> RedemptionWidgets::corner() const {
    return {icon, timeLeft, countdown, hits};
}

}  // namespace veltrino::app
