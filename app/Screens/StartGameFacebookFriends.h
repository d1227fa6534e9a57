#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class StartGameFacebookFriends final : public PlaceholderScreen {
public:
    explicit StartGameFacebookFriends(const GameAssets& assets)
        : PlaceholderScreen("StartGameFacebookFriends", assets) {}
};

}  // namespace veltrino::app
