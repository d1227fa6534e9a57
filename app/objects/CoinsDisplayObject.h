#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/RootClass.h"
#include "app/helpers/coins/FreeCoinRegen.h"
#include "app/platform/VirtualCurrencyService.h"
#include "engine/core/Point.h"
#include "engine/core/Signal.h"
#include "engine/display/Sprite.h"

namespace veltrino::engine {
class Button;
class FrameHandler;
class Image;
class Juggler;
class ScreenNavigator;
class TextField;
}  // namespace veltrino::engine

namespace veltrino::app {

class AdsPurchasesHelper;
class AlertDialogs;
class DatabaseHelper;
class GameAssets;
class ProfileStore;
struct DeviceServices;
struct GameServiceAccess;

// The coin counter in the top right corner of most screens: the bonus-coin balance on its button
// and, in the button state, the ten free coins with the minutes to the next one. It is where turns
// are paid (takeCoin) and single bonus coins handed out (addCoin). It sits at its screen's origin
// and lays itself out in screen coordinates.
class CoinsDisplayObject : public engine::Sprite {
public:
    enum State : int { coinsDisplayObjectState_AsBtn = 0, coinsDisplayObjectState_AsBonusDisplay = 1 };

    static constexpr const char* notEnoughTitle = "Not enough coins!";
    static const char* const notEnoughMessage;
    static constexpr const char* spendUnreachedToast =
        "Error paying with coins. Check your data connection & Try again.";
    static constexpr const char* demoTitle = "Hey! Using Veltrino DemoMode";
    static const char* const demoMessage;

    // What the counter works through; `juggler` is its screen's frame clock.
    struct Uses {
        const GameAssets& assets;
        const DeviceServices& device;
        ProfileStore& store;
        const GameServiceAccess& gameService;
        AlertDialogs& dialogs;
        AdsPurchasesHelper& coins;
        engine::Juggler& juggler;
        bool exhibitionMode = RootClass::exhibitionMode;
    };

    // `currentScreenString` names the screen that shows the counter (the coins screen's way back);
    // none leaves the stored one as it is.
    CoinsDisplayObject(const Uses& uses, engine::ScreenNavigator& currentSn,
                       std::optional<std::string_view> currentScreenString, State coinsDisplayObjectState);
    ~CoinsDisplayObject() override;
    CoinsDisplayObject(const CoinsDisplayObject&) = delete;
    CoinsDisplayObject& operator=(const CoinsDisplayObject&) = delete;

    // The stored free coins have been replaced by the service's: show and count from them.
    void updateCheckFromOnline();
    // Pays 1 + extraCoins, free coins first, whole or not at all. `rdyCallback` runs once the coin
    // has flown to (targetX, targetY); when the coins do not suffice it never runs and the coins
    // screen opens. When the wallet cannot be reached nothing is taken and `unreachedCallback` runs.
    void takeCoin(float targetX, float targetY, std::function<void()> rdyCallback, int extraCoins = 0,
                  std::function<void()> unreachedCallback = {});
    // Asks for the bonus coin of a game event, with a short celebration.
    void addCoin(const CoinReward& reward);
    // A picture pulsing below the counter with a coin burst: rewards and bought coins.
    void celebrate(std::string_view texture);
    // The button's label: the balance, "..." while it is fetched, "MAX" in exhibition mode.
    void setLabel(std::string text);
    void destory();

    // The middle of the counter button, in screen coordinates.
    [[nodiscard]] engine::Point middle() const;
    [[nodiscard]] const FreeCoins& freeCoins() const { return coins_; }

    std::shared_ptr<engine::Button> veltrinoCoinCounterBtn;

private:
    struct Payment {
        FreeCoins before;
        std::int64_t freeTaken = 0;
        engine::Point target;
        std::function<void()> rdyCallback;
        std::function<void()> unreachedCallback;
    };

    void buildPlate();
    void coinTimerUpdateRewardCoinsChecker();
    // The row and countdown drawn from `coins_`, regenerating on while the row is not full.
    void showFreeCoins();
    void startEvaluating();
    void updateCoinDisplay();
    void spendBonus(std::int64_t amount, Payment payment);
    void animateCoins(const Payment& payment);
    void checkIfRdy(const Payment& payment);
    void notEnoughCoins();
    void tapped();
    void showCoins(std::int64_t balance);
    [[nodiscard]] DateTime now() const;

    Uses uses_;
    engine::ScreenNavigator& navigator_;
    State state_;
    FreeCoins coins_;
    std::shared_ptr<engine::TextField> label_;
    std::shared_ptr<engine::TextField> countdown_;
    std::array<std::shared_ptr<engine::Image>, FreeCoins::max> icons_{};
    std::shared_ptr<engine::FrameHandler> evaluating_;
    engine::ScopedConnection tap_;
    std::unique_ptr<DatabaseHelper> db_;  // sends the pair after a payment; its answer is ignored
};

}  // namespace veltrino::app
