#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class CoinsScreen final : public PlaceholderScreen {
public:
    CoinsScreen() : PlaceholderScreen("CoinsScreen") {}
};

}  // namespace veltrino::app
