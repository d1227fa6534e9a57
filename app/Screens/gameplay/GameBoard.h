#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class GameBoard final : public PlaceholderScreen {
public:
    GameBoard() : PlaceholderScreen("GameBoard") {}
};

}  // namespace veltrino::app
