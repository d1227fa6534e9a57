/*
 * Declares the coin shop's screen and the state of its one-time special. The services come in as
 * references, the widgets are made in build, and the special's members are filled only when there
 * is a special to show.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "app/helpers/store/ProfileValue.h"
#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "engine/screens/Screen.h"
#include "protocol/amf/Value.h"

namespace veltrino::engine {
class FrameHandler;
}

namespace veltrino::app {

class AdsPurchasesHelper;
class AnalyticsHelper;
class CoinsDisplayObject;
class DatabaseHelper;
class ProfileStore;
class veltrinoCoinsFreeDetailObject;

// Where the player gets more coins: the offer wall, four coin packs and, once per player, a
// 24-hour special with a fifth. Back returns to the screen whose counter led here.
class CoinsScreen final : public engine::Screen {
public:
    static constexpr const char* promotionText =
        "The Veltrino bonus coin packs below keep you in the game when your free coins run out";
    // 86400 seconds, counted from the stored start time and not from the opening of the screen.
    static constexpr std::int64_t specialSeconds = 24 * 60 * 60;

    CoinsScreen(const GameAssets& assets, const GameServiceAccess& gameService, const DeviceServices& device,
                ProfileStore& store, const OutsideServices& outside, AdsPurchasesHelper& coins,
                AnalyticsHelper& analytics);
    ~CoinsScreen() override;

    bool onBackKey() override;
    // Bought coins have been credited: the new balance, celebrated.
    void updateCoinsScreenFunction(std::int64_t coins);

protected:
    void initialize() override;
    void build() override;

private:
    void backTriggered();
    void decideOnSpecial();
    void showSpecial(DateTime start);
    void updateSpecial(DateTime start);
    void endSpecial();
    [[nodiscard]] std::string previousScreen() const;
    [[nodiscard]] DateTime now() const;

    // The screen owns none of these references, so the objects behind them must outlive it.
    const GameAssets& assets_;
    const GameServiceAccess& gameService_;
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    AdsPurchasesHelper& coins_;
    AnalyticsHelper& analytics_;

    // Null until build has run, which is why the destructor checks it.
    std::shared_ptr<CoinsDisplayObject> counter_;
    std::shared_ptr<veltrinoCoinsFreeDetailObject> detail_;
    std::shared_ptr<engine::Button> backBtn_;
    std::vector<std::shared_ptr<engine::Button>> packs_;
    // Also serves as the mark that the special has been shown here; it is not reset when the
    // special ends.
    std::shared_ptr<engine::TextField> specialLabel_;
    std::shared_ptr<engine::Button> specialBtn_;
    // Set only while the countdown runs.
    std::shared_ptr<engine::FrameHandler> specialUpdates_;
    // Made only on a visit that has to ask the service about the special.
    std::unique_ptr<DatabaseHelper> db_;
    // Set by the first back press; further ones then change nothing.
    bool leaving_ = false;
    // Declared last and so destroyed first: the handlers are disconnected before the buttons and
    // the other members go.
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace veltrino::app
