#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class InitScreen final : public PlaceholderScreen {
public:
    explicit InitScreen(const GameAssets& assets) : PlaceholderScreen("InitScreen", assets) {}
};

}  // namespace veltrino::app
