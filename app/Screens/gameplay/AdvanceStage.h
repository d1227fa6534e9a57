#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class AdvanceStage final : public PlaceholderScreen {
public:
    AdvanceStage() : PlaceholderScreen("AdvanceStage") {}
};

}  // namespace veltrino::app
