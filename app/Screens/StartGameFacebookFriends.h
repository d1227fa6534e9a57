#pragma once

#include "app/Screens/PlaceholderScreen.h"

namespace veltrino::app {

class StartGameFacebookFriends final : public PlaceholderScreen {
public:
    StartGameFacebookFriends() : PlaceholderScreen("StartGameFacebookFriends") {}
};

}  // namespace veltrino::app
