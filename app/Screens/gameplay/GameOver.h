#pragma once

#include <memory>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "app/platform/AlertDialogs.h"
#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "engine/screens/Screen.h"
#include "protocol/amf/Value.h"

namespace veltrino::app {

class AdsPurchasesHelper;
class AnalyticsHelper;
class CoinsDisplayObject;
class CurrentGameManager;
class DatabaseHelper;
class PlayerStatsObject;
class TimeoutHelper;

// The end of a game, once for each player: the loser reports it, the winner claims the prize coin.
// Either may share the result for another coin and play again, against the same opponent or, after a
// random game, a new random one.
class GameOver final : public engine::Screen {
public:
    static const char* const waitTitle;
    static const char* const waitMessage;
    static const char* const searchingText;

    GameOver(const GameAssets& assets, const GameServiceAccess& gameService, const DeviceServices& device,
             ProfileStore& store, const OutsideServices& outside, CurrentGameManager& game,
             AnalyticsHelper& analytics, AdsPurchasesHelper& coins);
    ~GameOver() override;

    bool onBackKey() override;

protected:
    void initialize() override;
    void build() override;

private:
    void sendResult();
    void resultCallback(const amf::Value& reply);
    void showDone();
    void goBack();
    void shareTriggered();
    void playAgainTriggered();
    void sendRandomSearch();
    void randomSearchCallback(const amf::Value& reply);
    [[nodiscard]] std::shared_ptr<TimeoutHelper> startTimeout(std::function<void()> retry);

    const GameAssets& assets_;
    const GameServiceAccess& gameService_;
    const DeviceServices& device_;
    ProfileStore& store_;
    const OutsideServices& outside_;
    CurrentGameManager& game_;
    AnalyticsHelper& analytics_;
    AdsPurchasesHelper& coins_;

    // The winner claims the prize; the loser reports the game. Read once: a success clears the claim.
    bool winner_ = false;
    // Either side's one success; a retry's answer after it changes nothing.
    bool done_ = false;
    bool leaving_ = false;
    std::shared_ptr<engine::TextField> submitting_;
    std::shared_ptr<engine::Button> backBtn_;
    std::shared_ptr<engine::Button> shareBtn_;
    std::shared_ptr<engine::Button> playAgainBtn_;
    std::shared_ptr<PlayerStatsObject> stats_;
    std::shared_ptr<CoinsDisplayObject> counter_;
    std::shared_ptr<TimeoutHelper> resultTimeout_;
    RequestToast sharing_;
    std::shared_ptr<TimeoutHelper> searchTimeout_;
    std::vector<std::unique_ptr<DatabaseHelper>> clients_;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace veltrino::app
