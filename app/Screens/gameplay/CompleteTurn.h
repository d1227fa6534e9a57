#pragma once

#include <memory>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "app/helpers/service/TurnRequest.h"
#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "engine/screens/Screen.h"
#include "protocol/amf/Value.h"

namespace veltrino::app {

class AdsPurchasesHelper;
class AnalyticsHelper;
class CurrentGameManager;
class DatabaseHelper;
class PlayerStatsObject;
class ProfileStore;
class TimeoutHelper;

// Sends the confirmed turn (creating the game on its first turn) and, once the service has it,
// offers the one way back to the games list. The only screen that sends beats.
class CompleteTurn final : public engine::Screen {
public:
    static const char* const inviteTitle;
    static const char* const inviteMessage;
    static const char* const inviteSubject;
    static const char* const inviteChooserTitle;

    CompleteTurn(const GameAssets& assets, const GameServiceAccess& gameService, const DeviceServices& device,
                 ProfileStore& store, const OutsideServices& outside, CurrentGameManager& game,
                 AnalyticsHelper& analytics, AdsPurchasesHelper& coins);
    ~CompleteTurn() override;

    // Nothing leaves this screen before the turn is stored.
    bool onBackKey() override { return true; }

    // The request as it was first sent; every retry sends this.
    [[nodiscard]] const TurnRequest& request() const { return request_; }

protected:
    void initialize() override;
    void build() override;

private:
    void sendRequest();
    void turnCallback(const amf::Value& reply);
    void showSubmitted();
    void showInviteDialog();
    void sendInvite();
    void completeTurnTriggered();

    const GameAssets& assets_;
    const GameServiceAccess& gameService_;
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    CurrentGameManager& game_;
    AnalyticsHelper& analytics_;
    AdsPurchasesHelper& coins_;

    TurnRequest request_;
    bool submitted_ = false;
    // A new game's friend who has no account yet is offered an invitation.
    bool inviteFriend_ = false;
    std::shared_ptr<engine::TextField> submitting_;
    std::shared_ptr<engine::Button> completeTurnBtn_;
    std::shared_ptr<PlayerStatsObject> stats_;
    std::shared_ptr<TimeoutHelper> timeout_;
    std::vector<std::unique_ptr<DatabaseHelper>> clients_;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace veltrino::app
