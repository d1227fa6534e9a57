#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class ChooseOpponent final : public PlaceholderScreen {
public:
    ChooseOpponent() : PlaceholderScreen("ChooseOpponent") {}
};

}  // namespace veltrino::app
