#pragma once

#include "app/Screens/gameplay/GameBoard.h"
#include "app/model/CurrentGameManager.h"
#include "app/objects/gameplay/BoardGeometry.h"
#include "tests/support/Beats.h"
#include "tests/support/scenario/Scenario.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace veltrino::support {

// A game on the board: the current game state set as the screen before it leaves it, the board
// shown and run up to the moment its first phase starts.
class BoardScenario {
public:
    struct Turn {
        int phase = app::CurrentGameManager::gamePhase_playWatch;
        app::BeatSequence beats;
        int target = 0;  // 0: the number of beats in `beats`
        int stage = 1;
        int lives = 3;
        int currentBeat = 0;
        bool newGame = false;
        std::optional<std::string> playItem{};    // the play power-up in force
        std::optional<std::string> recordItem{};  // the record power-up in force
    };

    explicit BoardScenario(const Turn& turn, Scenario::Backend backend = Scenario::Backend::Headless);

    [[nodiscard]] Scenario& game() { return game_; }
    [[nodiscard]] app::CurrentGameManager& state() { return app::CurrentGameManager::getInstance(); }
    // The board on screen; throws when another screen is shown.
    [[nodiscard]] app::GameBoard& board();
    // Seconds since the first phase started.
    [[nodiscard]] double sinceStart();
    // Pads lit now, by number.
    [[nodiscard]] std::vector<int> litPads();
    // Frames until `done` holds; throws after `limitSeconds`.
    void advanceUntil(const std::function<bool()>& done, double limitSeconds = 10.0);
    // The watch played to its end and the replay opened.
    void watchToTheEnd();

    // One finger on pad n (or a stage point), held across frames.
    void down(int pad, int finger = 0);
    void downAt(engine::Point at, int finger = 0);
    void moveTo(int pad, int finger = 0);
    void moveAt(engine::Point at, int finger = 0);
    void up(int finger = 0);
    void touch(int pad);  // down, a few frames, up

    // Beat sounds played, by pad number, in order.
    [[nodiscard]] std::vector<int> padSoundsPlayed();

private:
    Scenario game_;
    double started_ = 0;
    engine::Point fingerAt_[4];
};

}  // namespace veltrino::support
