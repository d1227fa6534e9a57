#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class CompleteTurn final : public PlaceholderScreen {
public:
    explicit CompleteTurn(const GameAssets& assets) : PlaceholderScreen("CompleteTurn", assets) {}
};

}  // namespace veltrino::app
