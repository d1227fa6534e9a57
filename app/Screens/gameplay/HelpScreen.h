#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class HelpScreen final : public PlaceholderScreen {
public:
    HelpScreen() : PlaceholderScreen("HelpScreen") {}
};

}  // namespace veltrino::app
