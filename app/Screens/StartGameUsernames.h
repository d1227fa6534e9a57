#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class StartGameUsernames final : public PlaceholderScreen {
public:
    explicit StartGameUsernames(const GameAssets& assets) : PlaceholderScreen("StartGameUsernames", assets) {}
};

}  // namespace veltrino::app
