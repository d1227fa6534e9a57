#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class Prepare final : public PlaceholderScreen {
public:
    Prepare() : PlaceholderScreen("Prepare") {}
};

}  // namespace veltrino::app
