#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class SettingsScreen final : public PlaceholderScreen {
public:
    SettingsScreen() : PlaceholderScreen("SettingsScreen") {}
};

}  // namespace veltrino::app
