/*
 * Keeps the state of one visit to the screen: the choice made, the widgets that show it and the
 * requests still open. The services, the store and the game are held by reference, so they must
 * outlive the screen. Widgets are shared with the display list, and several stay null until
 * build() or a later action creates them.
 */
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/Screens/gameplay/PowerUpChoice.h"
#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "app/objects/gameplay/BoardEffects.h"
#include "app/platform/AlertDialogs.h"
#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/screens/Screen.h"

namespace veltrino::engine {
class ParticleEmitter;
}

namespace veltrino::app {

class AdsPurchasesHelper;
class AnalyticsHelper;
class CoinsDisplayObject;
class CurrentGameManager;
class DatabaseHelper;
class PlayerStatsObject;
class TimeoutHelper;

// Before a turn that starts outside the board: the power-ups of the two rows, the turn's cost on
// the start button, payment, and the way back out (which gives a just-joined random game back).
class Prepare final : public engine::Screen {
public:
    static const char* const randomGameTitle;
    static const char* const randomGameMessage;
    static const char* const lessonTitle;
    static const char* const lessonMessage;
    static const char* const heartOfferMessage;
    static const char* const livesFullTitle;
    static const char* const livesFullMessage;
    static const char* const playNextTurnText;

    Prepare(const GameAssets& assets, const GameServiceAccess& gameService, const DeviceServices& device,
            ProfileStore& store, const OutsideServices& outside, CurrentGameManager& game,
            AnalyticsHelper& analytics, AdsPurchasesHelper& coins);
    ~Prepare() override;

    bool onBackKey() override;

protected:
    void initialize() override;
    void build() override;

private:
    void buildScoreBoard();
    void buildRow(bool playRow, float headerY, float buttonsY);
    void greet();
    void showLesson();
    void pressPowerUp(PowerUp powerUp);
    void highlight(PowerUp powerUp, bool on);
    void setStartButton();
    void startTriggered();
    void startTurn();
    void goBack();
    void sendCancelRandomGame();

    const GameAssets& assets_;
    const GameServiceAccess& gameService_;
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    CurrentGameManager& game_;
    AnalyticsHelper& analytics_;
    AdsPurchasesHelper& coins_;

    PowerUpChoice choice_;
    // Set when the offer first appears and never cleared, so the player is asked once per visit.
    bool heartOffered_ = false;
    // Set by goBack() and before a payment; cleared only when the payment takes nothing.
    bool leaving_ = false;
    // Prepared once by the constructor; highlight() makes a new emitter from it for each choice.
    ParticleEffect selectedItem_;
    // Same order and size as powerUps, both rows together.
    std::array<std::shared_ptr<engine::Button>, powerUps.size()> powerUpBtns_;
    std::array<std::shared_ptr<engine::ParticleEmitter>, 2> highlights_;  // play row, record row
    std::shared_ptr<engine::Button> backBtn_;
    std::shared_ptr<engine::Button> startBtn_;
    std::shared_ptr<PlayerStatsObject> stats_;
    std::shared_ptr<CoinsDisplayObject> counter_;
    std::shared_ptr<TimeoutHelper> timeout_;
    RequestToast cancelling_;
    // One client per cancel request, kept until the screen is destroyed.
    std::vector<std::unique_ptr<DatabaseHelper>> clients_;
    std::vector<engine::ScopedConnection> connections_;
    // Follows the current start button, which is replaced whenever the cost is shown anew.
    engine::ScopedConnection startListening_;
};

}  // namespace veltrino::app
