#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class HelpScreen final : public PlaceholderScreen {
public:
    explicit HelpScreen(const GameAssets& assets) : PlaceholderScreen("HelpScreen", assets) {}
};

}  // namespace veltrino::app
