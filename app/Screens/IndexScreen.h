#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class IndexScreen final : public PlaceholderScreen {
public:
    IndexScreen() : PlaceholderScreen("IndexScreen") {}
};

}  // namespace veltrino::app
