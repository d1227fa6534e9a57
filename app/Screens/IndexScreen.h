#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class IndexScreen final : public PlaceholderScreen {
public:
    explicit IndexScreen(const GameAssets& assets) : PlaceholderScreen("IndexScreen", assets) {}
};

}  // namespace veltrino::app
