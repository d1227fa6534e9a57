/*
 * Draws the score board picture and lays two centred number labels over it. The labels are added
 * to the same parent as the picture, not to the picture itself, so moving the returned image alone
 * leaves them behind.
 */
#include "app/Screens/gameplay/ScoreBoard.h"

#include "app/Screens/LobbyWidgets.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"

#include <string>

namespace veltrino::app {

namespace {

constexpr float kFigureWidth = 200.f, kFigureHeight = 90.f, kFigureTop = 45.f, kFigureSize = 70.f;

void addFigure(engine::Sprite& parent, const GameAssets& assets, const char* name, int value, float x,
               float top) {
    auto label = std::make_shared<engine::TextField>(kFigureWidth, kFigureHeight, std::to_string(value),
                                                     assets.RobotoBoldFont(), kFigureSize, 0xFFFFFF);
    label->setHAlign(engine::HAlign::Center);
    label->setVAlign(engine::VAlign::Center);
    // `x` is the middle of the figure while the label is placed by its left edge, hence half the
    // width off.
    label->setPosition(x - kFigureWidth / 2.f, top + kFigureTop);
    label->setName(name);
    label->setTouchable(false);
    parent.addChild(label);
}

}  // namespace

std::shared_ptr<engine::Image> addScoreBoard(engine::Sprite& parent, const GameAssets& assets, int beats,
                                             int stage, float centreX, float top) {
    auto board = lobby::addPicture(parent, assets, "scoreBoard", centreX, top);
    // A quarter of the width either side of the centre is the middle of each half: a board 400
    // wide centred on 320 puts the figures at 220 and 420.
    const float quarter = board->width() / 4.f;
    addFigure(parent, assets, "beatsFigure", beats, centreX - quarter, top);
    addFigure(parent, assets, "stageFigure", stage, centreX + quarter, top);
    return board;
}

}  // namespace veltrino::app
