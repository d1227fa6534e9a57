#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class GameOver final : public PlaceholderScreen {
public:
    explicit GameOver(const GameAssets& assets) : PlaceholderScreen("GameOver", assets) {}
};

}  // namespace veltrino::app
