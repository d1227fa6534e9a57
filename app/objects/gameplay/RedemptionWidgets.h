#pragma once

#include <array>
#include <memory>

#include "engine/core/StageViewport.h"

namespace veltrino::engine {
class DisplayObject;
class Image;
class TextField;
}  // namespace veltrino::engine

namespace veltrino::app {

class GameAssets;

// What the redemption challenge shows over the board, made when it starts and laid out where it
// shows: the icon with the time left and the hits in the top corner, the large icon and the
// numerals of the countdown in the middle, "GET READY!" at the bottom and the banner of a win.
// Nothing of it is added to the screen here, and none of it takes touches.
struct RedemptionWidgets {
    static constexpr float kMiddleY = engine::kStageHeight / 2.f + 30.f;

    std::shared_ptr<engine::Image> icon;
    std::shared_ptr<engine::TextField> timeLeft, countdown, hits;
    std::shared_ptr<engine::Image> largeIcon;
    std::array<std::shared_ptr<engine::Image>, 3> numerals;  // "3", "2", "1", in that order
    std::shared_ptr<engine::TextField> getReady;
    std::shared_ptr<engine::Image> redeemed;

    explicit RedemptionWidgets(const GameAssets& assets);

    // The icon and the three labels of the corner, which show for as long as the challenge.
    [[nodiscard]] std::array<std::shared_ptr<engine::DisplayObject>, 4> corner() const;
};

}  // namespace veltrino::app
