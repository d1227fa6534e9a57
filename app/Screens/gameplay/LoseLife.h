#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class LoseLife final : public PlaceholderScreen {
public:
    explicit LoseLife(const GameAssets& assets) : PlaceholderScreen("LoseLife", assets) {}
};

}  // namespace veltrino::app
