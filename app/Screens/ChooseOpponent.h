#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "engine/screens/Screen.h"
#include "protocol/amf/Value.h"

namespace veltrino::app {

class DatabaseHelper;
class ProfileStore;
class TimeoutHelper;

// The four ways to an opponent: a Facebook friend, a username, a random player, an e-mail invitation.
class ChooseOpponent final : public engine::Screen {
public:
    ChooseOpponent(const GameAssets& assets, const GameServiceAccess& gameService,
                   const DeviceServices& device, ProfileStore& store, const OutsideServices& outside,
                   const GameWide& gameWide);
    ~ChooseOpponent() override;

    bool onBackKey() override;

protected:
    void initialize() override;
    void build() override;

private:
    // Only the back button stays, with the message and the request's time-out.
    void startWaiting(const char* message, const std::function<void()>& send);
    void facebookFriendsTriggered();
    void sendFacebookInfo();
    void facebookInfoCallback(const amf::Value& reply);
    void randomOpponentTriggered();
    void sendRandomSearch();
    void randomSearchCallback(const amf::Value& reply);
    void inviteByEmailTriggered();

    const GameAssets& assets_;
    const GameServiceAccess& gameService_;
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    const GameWide& gameWide_;

    std::shared_ptr<engine::Button> backBtn_;
    std::vector<std::shared_ptr<engine::Button>> choices_;
    std::shared_ptr<engine::TextField> status_;
    std::vector<engine::ScopedConnection> connections_;
    std::shared_ptr<TimeoutHelper> timeout_;
    std::vector<std::unique_ptr<DatabaseHelper>> clients_;
    // Once the player has gone back, a late search reply opens nothing: the service keeps an open
    // game it handed over for the next search.
    bool leaving_ = false;
};

}  // namespace veltrino::app
