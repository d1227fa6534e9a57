#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class Prepare final : public PlaceholderScreen {
public:
    explicit Prepare(const GameAssets& assets) : PlaceholderScreen("Prepare", assets) {}
};

}  // namespace veltrino::app
