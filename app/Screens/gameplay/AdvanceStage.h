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
class CurrentGameManager;
class ProfileStore;

// Announces the stage about to be played and moves the game into it; stage 2 and up give one bonus
// coin, once per game and stage on this device.
class AdvanceStage final : public engine::Screen {
public:
    AdvanceStage(const GameAssets& assets, const DeviceServices& device, ProfileStore& store,
                 CurrentGameManager& game, AnalyticsHelper& analytics, AdsPurchasesHelper& coins);

    bool onBackKey() override { return true; }
    void onSlideInEnded() override;

protected:
    void initialize() override;
    void build() override;

private:
    void continueTriggered();

    const GameAssets& assets_;
    const DeviceServices& device_;
    ProfileStore& store_;
    CurrentGameManager& game_;
    AnalyticsHelper& analytics_;
    AdsPurchasesHelper& coins_;

    std::shared_ptr<engine::Button> continueBtn_;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace veltrino::app
