#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class AdvanceStage final : public PlaceholderScreen {
public:
    explicit AdvanceStage(const GameAssets& assets) : PlaceholderScreen("AdvanceStage", assets) {}
};

}  // namespace veltrino::app
