#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class StartGameUsernames final : public PlaceholderScreen {
public:
    StartGameUsernames() : PlaceholderScreen("StartGameUsernames") {}
};

}  // namespace veltrino::app
