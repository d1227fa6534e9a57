#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class InitScreen final : public PlaceholderScreen {
public:
    InitScreen() : PlaceholderScreen("InitScreen") {}
};

}  // namespace veltrino::app
