#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class CoinsScreen final : public PlaceholderScreen {
public:
    explicit CoinsScreen(const GameAssets& assets) : PlaceholderScreen("CoinsScreen", assets) {}
};

}  // namespace veltrino::app
