#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class SettingsScreen final : public PlaceholderScreen {
public:
    explicit SettingsScreen(const GameAssets& assets) : PlaceholderScreen("SettingsScreen", assets) {}
};

}  // namespace veltrino::app
