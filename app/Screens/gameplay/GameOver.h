#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class GameOver final : public PlaceholderScreen {
public:
    GameOver() : PlaceholderScreen("GameOver") {}
};

}  // namespace veltrino::app
