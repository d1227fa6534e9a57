#pragma once

#include <array>
#include <memory>

#include "engine/core/Signal.h"
#include "engine/screens/Screen.h"

namespace veltrino::engine {
class Button;
class Image;
}  // namespace veltrino::engine

namespace veltrino::app {

class AnalyticsHelper;
class CurrentGameManager;
class GameAssets;
class PlayerStatsObject;
class ProfileStore;
struct DeviceServices;
struct OutsideServices;

// After a wrong beat that left a life: the hearts before and after the loss, then a retry that sends
// the player back to watch the whole sequence again. The board has already lowered the lives.
class LoseLife final : public engine::Screen {
public:
    static constexpr double kShowNewCount = 2.0;  // seconds after the page is built
    static constexpr double kShowRetry = 1.0;     // after that

    LoseLife(const GameAssets& assets, DeviceServices& device, ProfileStore& store, CurrentGameManager& game,
             AnalyticsHelper& analytics, OutsideServices& outside);
    ~LoseLife() override;

    bool onBackKey() override { return true; }

protected:
    void initialize() override;
    void build() override;

private:
    void drawHearts(int lives);
    void showRetry();
    void retryTriggered();

    const GameAssets& assets_;
    DeviceServices& device_;
    ProfileStore& store_;
    CurrentGameManager& game_;
    AnalyticsHelper& analytics_;
    OutsideServices& outside_;
    std::array<std::shared_ptr<engine::Image>, 3> hearts_;
    std::shared_ptr<PlayerStatsObject> stats_;
    std::shared_ptr<engine::Button> retryBtn_;
    engine::ScopedConnection retryListening_;
};

}  // namespace veltrino::app
