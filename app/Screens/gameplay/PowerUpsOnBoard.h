#pragma once

#include <memory>

#include "app/Screens/gameplay/BoardPowerUps.h"
#include "app/objects/gameplay/StrobeLight.h"

namespace veltrino::app {

class BlackoutCovers;
class RedemptionChallenge;
class CurrentGameManager;
class GameAssets;
struct DeviceServices;

// The power-ups a board plays with, each acting only while the current game has it in force.
class PowerUpsOnBoard final : public BoardPowerUps {
public:
    PowerUpsOnBoard(GameBoard& board, const GameAssets& assets, DeviceServices& device,
                    CurrentGameManager& game);
    ~PowerUpsOnBoard() override;

    void buildBackdrop(GameBoard& board) override;
    void buildCovers(GameBoard& board) override;
    void placeCovers(int recordIndex) override;
    void removeCovers() override;

    void startStrobe() override { strobe_.start(); }
    void stopStrobe() override { strobe_.stop(); }
    [[nodiscard]] bool strobeRunning() const override { return strobe_.running(); }

    // Until the challenge has been played on this turn.
    [[nodiscard]] bool offersRedemptionChallenge() const override;
    void startRedemptionChallenge() override;
    void redemptionHit(int pad) override;

private:
    GameBoard& board_;
    const GameAssets& assets_;
    DeviceServices& device_;
    CurrentGameManager& game_;
    StrobeLight strobe_;
    std::unique_ptr<BlackoutCovers> blackout_;
    std::unique_ptr<RedemptionChallenge> redemption_;
};

}  // namespace veltrino::app
