#pragma once

#include <memory>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/screens/Screen.h"

namespace veltrino::app {

class AdsPurchasesHelper;
class AnalyticsHelper;
class CoinsDisplayObject;
class CurrentGameManager;
class PlayerStatsObject;
class ProfileStore;

// Announces the stage about to be played and moves the game into it; stage 2 and up give one bonus
// coin, once per game and stage on this device.
class AdvanceStage final : public engine::Screen {
public:
    AdvanceStage(const GameAssets& assets, const GameServiceAccess& gameService, const DeviceServices& device,
                 ProfileStore& store, const OutsideServices& outside, CurrentGameManager& game,
                 AnalyticsHelper& analytics, AdsPurchasesHelper& coins);
    ~AdvanceStage() override;

    bool onBackKey() override { return true; }
    void onSlideInEnded() override;

protected:
    void initialize() override;
    void build() override;

private:
    void continueTriggered();

    const GameAssets& assets_;
    const GameServiceAccess& gameService_;
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    CurrentGameManager& game_;
    AnalyticsHelper& analytics_;
    AdsPurchasesHelper& coins_;

    std::shared_ptr<engine::Button> continueBtn_;
    std::shared_ptr<PlayerStatsObject> stats_;
    std::shared_ptr<CoinsDisplayObject> counter_;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace veltrino::app
