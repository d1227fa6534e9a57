#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class EmailCreateOrLogin final : public PlaceholderScreen {
public:
    EmailCreateOrLogin() : PlaceholderScreen("EmailCreateOrLogin") {}
};

}  // namespace veltrino::app
