#pragma once

#include <memory>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "app/model/OpponentData.h"
#include "engine/core/Signal.h"
#include "engine/display/TextField.h"
#include "engine/screens/Screen.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/TextInput.h"

namespace veltrino::app {

class ProfileStore;
struct GraphReply;

// The player's Facebook friends, narrowed by a filter; tapping one starts a game against them.
class StartGameFacebookFriends final : public engine::Screen {
public:
    StartGameFacebookFriends(const GameAssets& assets, const GameServiceAccess& gameService,
                             const DeviceServices& device, ProfileStore& store,
                             const OutsideServices& outside, const GameWide& gameWide);
    ~StartGameFacebookFriends() override;

    bool onBackKey() override;

protected:
    void initialize() override;
    void build() override;

private:
    void requestFriends();
    void friendsCallback(const GraphReply& reply);
    void reauthorise();
    void applyFilter();
    void friendSelected();

    const GameAssets& assets_;
    const GameServiceAccess& gameService_;  // the coin counter's
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    const GameWide& gameWide_;

    std::vector<OpponentData> friends_;  // sorted by name
    std::vector<OpponentData> shown_;    // those the filter lets through, in the same order
    std::shared_ptr<engine::TextField> loading_;
    std::shared_ptr<engine::TextInput> filterField_;
    std::shared_ptr<engine::ListView> list_;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace veltrino::app
