#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class CompleteTurn final : public PlaceholderScreen {
public:
    CompleteTurn() : PlaceholderScreen("CompleteTurn") {}
};

}  // namespace veltrino::app
