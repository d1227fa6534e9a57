#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class ChooseOpponent final : public PlaceholderScreen {
public:
    explicit ChooseOpponent(const GameAssets& assets) : PlaceholderScreen("ChooseOpponent", assets) {}
};

}  // namespace veltrino::app
