#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class EmailCreateOrLogin final : public PlaceholderScreen {
public:
    explicit EmailCreateOrLogin(const GameAssets& assets) : PlaceholderScreen("EmailCreateOrLogin", assets) {}
};

}  // namespace veltrino::app
