#include "tests/app/objects/gameplay/board_test_support.h"

#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "engine/display/Image.h"
#include "engine/screens/ScreenNavigator.h"

#include <stdexcept>

namespace veltrino::support {

using Game = app::CurrentGameManager;

BoardScenario::BoardScenario(const Turn& turn, Scenario::Backend backend) : game_(backend) {
    game_.startUp();
    Game& state = Game::getInstance();
    state = Game();
    state.newGame = turn.newGame;
    state.beatsData = turn.beats;
    int beats = 0;
    for (const auto& record : turn.beats) beats += record.isPause() ? 0 : 1;
    state.currentMaxBeats = turn.target != 0 ? turn.target : beats;
    state.gameStage = turn.stage;
    state.lives = turn.lives;
    state.currentBeat = turn.currentBeat;
    state.setCurrentPhase(turn.phase);
    state.playItemInUse = turn.playItem;
    state.recordItemInUse = turn.recordItem;
    state.setOpponentData(app::OpponentData{7, "rival", "", "Rival", "Riv", "", 3});
    game_.game().root().navigator()->showScreen(app::RootClass::screen_GameBoard);
    // The first phase starts when the caption has come in: the skip button or the undo button shows.
    advanceUntil([this] { return game_.see("skipBtn") || game_.see("reRecordBtn"); }, 5.0);
    started_ = game_.clock().nowSeconds();
}

app::GameBoard& BoardScenario::board() {
    auto* board = dynamic_cast<app::GameBoard*>(game_.game().root().navigator()->activeScreen());
    if (board == nullptr) throw std::logic_error("the board is not shown but " + game_.screenName());
    return *board;
}

double BoardScenario::sinceStart() { return game_.clock().nowSeconds() - started_; }

std::vector<int> BoardScenario::litPads() {
    std::vector<int> lit;
    for (int n = 1; n <= app::board::kPads; ++n) {
        if (!board().returnBeatImage(n).touchable()) lit.push_back(n);
    }
    return lit;
}

void BoardScenario::advanceUntil(const std::function<bool()>& done, double limitSeconds) {
    const double until = game_.clock().nowSeconds() + limitSeconds;
    while (!done()) {
        if (game_.clock().nowSeconds() >= until) throw std::runtime_error("the board never got there");
        game_.advance(Scenario::kFrame);
    }
}

void BoardScenario::watchToTheEnd() {
    advanceUntil([this] { return state().currentPhase == Game::gamePhase_play; }, 60.0);
}

void BoardScenario::down(int pad, int finger) { downAt(app::board::padCentre(pad), finger); }

void BoardScenario::downAt(engine::Point at, int finger) {
    fingerAt_[finger] = at;
    game_.pointer(finger, engine::TouchPhase::Began, at);
    game_.advance(Scenario::kFrame);
}

void BoardScenario::moveTo(int pad, int finger) { moveAt(app::board::padCentre(pad), finger); }

// A slide passes through the points between, a frame each, as a finger would.
void BoardScenario::moveAt(engine::Point at, int finger) {
    const engine::Point from = fingerAt_[finger];
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        game_.pointer(finger, engine::TouchPhase::Moved,
                      {from.x + (at.x - from.x) * t, from.y + (at.y - from.y) * t});
        game_.advance(Scenario::kFrame);
    }
    fingerAt_[finger] = at;
}

void BoardScenario::up(int finger) {
    game_.pointer(finger, engine::TouchPhase::Ended, fingerAt_[finger]);
    game_.advance(Scenario::kFrame);
}

void BoardScenario::touch(int pad) {
    down(pad);
    game_.advance(0.1);
    up();
}

std::vector<int> BoardScenario::padSoundsPlayed() {
    std::vector<int> pads;
    const std::string prefix = "VeltrinoSound_";
    for (const auto& name : game_.sounds().playedNames()) {
        const auto at = name.rfind("_beat");
        if (name.starts_with(prefix) && at != std::string::npos)
            pads.push_back(std::stoi(name.substr(at + 5)));
    }
    return pads;
}

}  // namespace veltrino::support
