#pragma once

#include <memory>

namespace veltrino::engine {
class Image;
class Sprite;
}  // namespace veltrino::engine

namespace veltrino::app {

class GameAssets;

// The game's beat count on the left half and its stage on the right, centred on `centreX`, its
// top at `top`. The figures are named "beatsFigure" and "stageFigure".
std::shared_ptr<engine::Image> addScoreBoard(engine::Sprite& parent, const GameAssets& assets, int beats,
                                             int stage, float centreX, float top);

}  // namespace veltrino::app
