#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class LoseLife final : public PlaceholderScreen {
public:
    LoseLife() : PlaceholderScreen("LoseLife") {}
};

}  // namespace veltrino::app
