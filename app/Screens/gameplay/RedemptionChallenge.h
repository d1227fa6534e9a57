#pragma once

#include <memory>

#include "app/objects/gameplay/RedemptionCovers.h"

namespace veltrino::engine {
class FrameHandler;
class Quad;
class SoundChannel;
}  // namespace veltrino::engine

namespace veltrino::app {

class CurrentGameManager;
class GameAssets;
class GameBoard;
struct DeviceServices;
struct RedemptionWidgets;

// Redemption's timed challenge: the first wrong beat darkens the board behind a ten-second
// countdown, then every pad must be hit as it shows from under its cover, thirty hits in fifteen
// seconds. Won, the life is saved and the sequence is shown again; lost, the life goes as it would
// have. Either way Redemption is used up for the turn.
class RedemptionChallenge {
public:
    static constexpr int redemptionMaxCount = 30;
    static constexpr int kSeconds = 15;

    // Puts the backdrop at the very back of `board`, fully transparent.
    RedemptionChallenge(GameBoard& board, const GameAssets& assets, DeviceServices& device,
                        CurrentGameManager& game);
    ~RedemptionChallenge();
    RedemptionChallenge(const RedemptionChallenge&) = delete;
    RedemptionChallenge& operator=(const RedemptionChallenge&) = delete;

    // The countdown, from the wrong beat that started it.
    void start();
    // A revealed pad reached while the challenge runs.
    void hitRedemptionBeat(int pad);

private:
    void startCountdown();
    // The countdown has ended: the time runs from here.
    void open();
    void redemptionEnterFrame();
    void hideAndSeek();
    void stop();
    void won();

    GameBoard& board_;
    const GameAssets& assets_;
    DeviceServices& device_;
    CurrentGameManager& game_;
    std::shared_ptr<engine::Quad> backdrop_;
    RedemptionCovers covers_;
    std::unique_ptr<RedemptionWidgets> widgets_;
    std::shared_ptr<engine::FrameHandler> frameHandler_;
    std::shared_ptr<engine::SoundChannel> ticker_;
    int redemptionCurrentCount_ = 0;
    double redemptionStartTime_ = 0;  // on the clock's monotonic scale
};

}  // namespace veltrino::app
