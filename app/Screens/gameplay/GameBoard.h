#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class GameBoard final : public PlaceholderScreen {
public:
    explicit GameBoard(const GameAssets& assets) : PlaceholderScreen("GameBoard", assets) {}
};

}  // namespace veltrino::app
