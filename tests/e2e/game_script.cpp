#include "tests/e2e/game_script.h"

#include <algorithm>
#include <stdexcept>

namespace veltrino::e2e {
namespace {

constexpr int kMaxLives = 3;
constexpr int kLastStage = 4;
constexpr int kPackCoins = 100;  // the smallest coin pack
// Time limits in a script's lines: generous, a run on two busy cores is slow; a stuck step still
// fails well before the orchestrator's own limit.
constexpr int kScreenLimit = 30;
constexpr int kOpponentLimit = 240;  // the other player's turn, a lost challenge and lives included

const char* tagOf(Side side) { return side == Side::Starter ? "p1" : "p2"; }

struct PowerUpInfo {
    const char* name;
    PowerUp id;
    bool playRow;
};

constexpr PowerUpInfo kPowerUps[] = {
    {"Heart", PowerUp::Heart, true},
    {"Blackout", PowerUp::Blackout, true},
    {"Redemption", PowerUp::Redemption, true},
    {"FireBeats", PowerUp::FireBeats, false},
    {"StrobeLight", PowerUp::StrobeLight, false},
    {"Synth", PowerUp::Synth, false},
};

const PowerUpInfo& infoOf(PowerUp id) {
    return *std::find_if(std::begin(kPowerUps), std::end(kPowerUps),
                         [id](const PowerUpInfo& info) { return info.id == id; });
}

bool has(const TurnPlan& plan, PowerUp id) {
    return std::find(plan.powerUps.begin(), plan.powerUps.end(), id) != plan.powerUps.end();
}

// The pads' centres on the stage: four rows of four, 180 apart, the first at (90, 380).
std::string padPoint(int pad) {
    const int column = (pad - 1) % 4;
    const int row = (pad - 1) / 4;
    return std::to_string(90 + 180 * column) + " " + std::to_string(380 + 180 * row);
}

// Any pad but the one the replay expects.
int wrongPadFor(int expected) { return expected % 16 + 1; }

std::string number2(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string list(const std::vector<int>& pads) {
    std::string out;
    for (const int pad : pads) out += (out.empty() ? "" : ",") + std::to_string(pad);
    return out;
}

}  // namespace

GameScript::GameScript(std::string starterOpening, std::string otherOpening)
    : scripts_{std::move(starterOpening), std::move(otherOpening)} {}

void GameScript::line(Side side, const std::string& text) { scripts_[index(side)] += text + "\n"; }

void GameScript::shot(Side side, const std::string& moment) {
    if (!moments_.insert(moment).second) return;
    line(side, std::string("screenshot ") + tagOf(side) + "-t" + number2(turn_) + "-" + moment + ".png");
}

void GameScript::turn(const TurnPlan& plan) {
    if (winner_) throw std::logic_error("the game is over");
    const Side expectedSide = turn_ % 2 == 0 ? Side::Starter : Side::Other;
    if (plan.side != expectedSide) throw std::logic_error("the players take turns, the starter first");
    ++turn_;
    const Side side = plan.side;
    line(side, "# turn " + std::to_string(turn_));
    TurnOutcome outcome;
    outcome.number = turn_;
    outcome.side = side;
    outcome.says = std::string(tagOf(side));

    if (turn_ > 1) openGame(side);
    prepare(side, plan);
    for (const PowerUp id : plan.powerUps) outcome.says += std::string(" buys ") + infoOf(id).name + ",";
    line(side, "waitfor GameBoard " + std::to_string(kScreenLimit));

    bool redemption = has(plan, PowerUp::Redemption);
    bool over = false;
    if (turn_ > 1) {
        if (!plan.slips.empty() && has(plan, PowerUp::Blackout))
            throw std::logic_error("a wrong pad may lie under a blackout cover");
        for (const Slip slip : plan.slips) {
            outcome.says += slip == Slip::WrongPad       ? " misses a pad,"
                            : slip == Slip::ChallengeWon ? " misses a pad and wins the challenge,"
                                                         : " misses a pad and loses the challenge,";
            if (!slipOnBoard(side, slip, redemption)) {
                over = true;
                break;
            }
            redemption = false;  // used up by its challenge
        }
        if (!over) {
            outcome.says += " replays " + std::to_string(pads_.size()) + " beats,";
            replay(side, has(plan, PowerUp::Blackout));
        }
    } else if (!plan.slips.empty()) {
        throw std::logic_error("a new game's first turn has nothing to replay");
    }
    if (!over) {
        record(side, plan);
        outcome.says += " records pads " + list(plan.newPads);
        outcome.newBeats = plan.newPads.size();
        outcome.soundName = has(plan, PowerUp::Synth) ? "blipSideSynth" : "8Bit";
        outcome.glowStyle = has(plan, PowerUp::FireBeats) ? "flameBeats" : "normal";
        outcome.bgStyle = has(plan, PowerUp::StrobeLight) ? "StrobeLight" : "";
    } else {
        outcome.says += " and loses the game";
    }
    outcome.stage = stage_;
    outcome.target = target_;
    outcome.pads = pads_;
    outcome.lives = lives_;
    outcome.gameOver = over;
    outcome.starterFreeCoins = free_[0];
    outcome.starterBonusCoins = bonus_[0];
    outcomes_.push_back(std::move(outcome));
}

// From the games list, where the push relay's note brings the turn, through the stage's announcement
// when this player has not seen it yet.
void GameScript::openGame(Side side) {
    const int self = index(side);
    line(side, "waitfor IndexScreen " + std::to_string(kScreenLimit));
    line(side, "waitfor yourTurnBtn " + std::to_string(kOpponentLimit));
    shot(side, "your-turn");
    line(side, "tapon yourTurnBtn");
    if (stageSeen_[self] == stage_) return;
    line(side, "waitfor AdvanceStage " + std::to_string(kScreenLimit));
    line(side, "waitfor continueBtn " + std::to_string(kScreenLimit));
    shot(side, "stage-" + std::to_string(stage_) + "-announced");
    line(side, "tapon continueBtn");
    if (stage_ > 1) ++bonus_[self];  // the stage's coin, once per game and stage on a device
    stageSeen_[self] = stage_;
}

void GameScript::choose(Side side, const TurnPlan& plan) {
    for (const PowerUp id : plan.powerUps) line(side, std::string("tapon ItemBtn_") + infoOf(id).name);
    line(side, "waitfor startBtn" + std::to_string(1 + plan.powerUps.size()) + " 5");
}

void GameScript::prepare(Side side, const TurnPlan& plan) {
    const int self = index(side);
    bool playRow = false, recordRow = false;
    for (const PowerUp id : plan.powerUps) {
        bool& row = infoOf(id).playRow ? playRow : recordRow;
        if (row) throw std::logic_error("one power-up of each row at most");
        row = true;
    }
    if (playRow && turn_ == 1) throw std::logic_error("a new game's first turn has no play power-ups");
    if (has(plan, PowerUp::Heart) && lives_[self] >= kMaxLives) throw std::logic_error("lives are full");

    line(side, "waitfor Prepare " + std::to_string(kScreenLimit));
    if (!lessonSeen_[self]) {
        line(side, "waitfor alertButton1 10");
        line(side, "tapon alertButton1");
        lessonSeen_[self] = true;
    }
    const int cost = 1 + static_cast<int>(plan.powerUps.size());
    if (cost > free_[self] + bonus_[self]) buyCoins(side, plan, cost);
    pay(side, plan, cost);
}

// The coins do not suffice: the counter says so and opens the coins screen, where the player buys
// the smallest pack through the billing layer and goes back to prepare the turn afresh.
void GameScript::buyCoins(Side side, const TurnPlan& plan, int cost) {
    const int self = index(side);
    if ((lives_[self] == 1 || lives_[self] == 2) && plan.powerUps.empty())
        throw std::logic_error("the heart offer would come between the start and the coins screen");
    choose(side, plan);
    line(side, "tapon startBtn" + std::to_string(cost));
    line(side, "waitfor CoinsScreen " + std::to_string(kScreenLimit));
    line(side, "waitfor alertButton1 10");
    shot(side, "not-enough-coins");
    line(side, "tapon alertButton1");
    line(side, "tapon coins100Btn");
    // The store's sheet: Cancel, then Buy.
    line(side, "waitfor alertButton2 10");
    shot(side, "store-sheet");
    line(side, "tapon alertButton2");
    bonus_[self] += kPackCoins;
    line(side,
         "waittext coinCounterLabel " + std::to_string(kScreenLimit) + " " + std::to_string(bonus_[self]));
    shot(side, "coins-bought");
    line(side, "tapon logoBackBtn");
    line(side, "waitfor Prepare " + std::to_string(kScreenLimit));
}

void GameScript::pay(Side side, const TurnPlan& plan, int cost) {
    const int self = index(side);
    choose(side, plan);
    if (!plan.powerUps.empty()) shot(side, "prepare-powerups");
    if (has(plan, PowerUp::Heart)) shot(side, "prepare-heart");
    line(side, "tapon startBtn" + std::to_string(cost));
    if ((lives_[self] == 1 || lives_[self] == 2) && plan.powerUps.empty()) {
        // Low on lives with nothing chosen: the game suggests a heart once; the player declines.
        line(side, "waitfor alertButton1 10");
        shot(side, "heart-offer");
        line(side, "tapon alertButton1");
    }
    // Free coins first, the rest from the wallet.
    const int fromFree = std::min(free_[self], cost);
    free_[self] -= fromFree;
    bonus_[self] -= cost - fromFree;
    if (has(plan, PowerUp::Heart)) lives_[self] = std::min(kMaxLives, lives_[self] + 1);
}

bool GameScript::slipOnBoard(Side side, Slip slip, bool redemption) {
    const int self = index(side);
    if ((slip != Slip::WrongPad) != redemption)
        throw std::logic_error(redemption ? "with Redemption in force a wrong pad starts its challenge"
                                          : "a challenge needs Redemption in force");
    line(side, "waitfor skipBtn " + std::to_string(kScreenLimit));
    line(side, "tapon skipBtn");
    // All but the last beat right, then a wrong pad.
    for (std::size_t i = 0; i + 1 < pads_.size(); ++i) line(side, "tapon beat" + std::to_string(pads_[i]));
    line(side, "tapon beat" + std::to_string(wrongPadFor(pads_.back())));
    if (slip != Slip::WrongPad) {
        line(side, "waitfor getReady 10");
        shot(side, "redemption-countdown");
    }
    if (slip == Slip::ChallengeWon) {
        // Every pad lies under its cover through the ten seconds' countdown, so no tap lands before
        // the challenge opens; then each tap that lands on a pad out from under its cover is a hit.
        line(side, "tapeach beat* 10 30");
        shot(side, "redemption-challenge");
        line(side, "tapeach beat* 20 15");
        line(side, "waitfor redeemedHugeText 10");
        if (!moments_.contains("redeemed")) {
            // The banner crosses the stage in 3 s, long before the board plays the sequence again.
            line(side, "wait 1.2");
            shot(side, "redeemed");
        }
        return true;  // the board plays the sequence again
    }
    if (slip == Slip::ChallengeLost) {
        // No pad is hit in the challenge's 15 seconds.
        line(side, "waittext redemptionCountdown 30 :01");
        shot(side, "redemption-running-out");
    }
    --lives_[self];
    if (lives_[self] == 0) {
        line(side, "waitfor GameOver " + std::to_string(kScreenLimit + 15));
        line(side, "waitfor playAgainBtn " + std::to_string(kScreenLimit));
        shot(side, "game-over-lost");
        winner_ = side == Side::Starter ? Side::Other : Side::Starter;
        return false;
    }
    line(side, "waitfor LoseLife " + std::to_string(kScreenLimit + 15));
    line(side, "waitfor retryBtn 10");
    shot(side, "lose-life");
    line(side, "tapon retryBtn");
    line(side, "waitfor GameBoard " + std::to_string(kScreenLimit));
    return true;
}

void GameScript::replay(Side side, bool blackout) {
    const int self = index(side);
    line(side, "waitfor skipBtn " + std::to_string(kScreenLimit));
    if (moments_.contains("board-watch")) {
        line(side, "tapon skipBtn");
    } else {
        shot(side, "board-watch");
        line(side, "waitfor playText " + std::to_string(kScreenLimit));
    }
    shot(side, "board-replay");
    if (blackout) shot(side, "board-blackout");  // half the pads covered, never the next beats'
    for (const int pad : pads_) line(side, "tapon beat" + std::to_string(pad));
    const int reached = target_ + stage_;
    if (stage_ < kLastStage && reached >= 10 * stage_) {
        // The replay ends the stage: announced at once, then the new stage's first beats are
        // recorded on a fresh board in the same turn.
        ++stage_;
        target_ = stage_;
        pads_.clear();
        line(side, "waitfor AdvanceStage " + std::to_string(kScreenLimit));
        line(side, "waitfor continueBtn " + std::to_string(kScreenLimit));
        shot(side, "stage-" + std::to_string(stage_) + "-reached");
        line(side, "tapon continueBtn");
        line(side, "waitfor GameBoard " + std::to_string(kScreenLimit));
        ++bonus_[self];
        stageSeen_[self] = stage_;
        return;
    }
    target_ = reached;
}

void GameScript::record(Side side, const TurnPlan& plan) {
    if (pads_.size() + plan.newPads.size() != static_cast<std::size_t>(target_))
        throw std::logic_error("turn " + std::to_string(turn_) + " must record " +
                               std::to_string(target_ - static_cast<int>(pads_.size())) + " beats");
    line(side, "waitfor confirmBtn " + std::to_string(kScreenLimit));
    shot(side, "board-record");
    if (stage_ > 1) shot(side, "board-stage-" + std::to_string(stage_));
    // Each beat held briefly; the game lengthens it to the shortest beat it keeps.
    for (const int pad : plan.newPads) {
        const std::string at = padPoint(pad);
        line(side, "drag " + at + " " + at + " 0.05");
        pads_.push_back(pad);
    }
    if (has(plan, PowerUp::StrobeLight)) shot(side, "board-strobe");
    shot(side, "board-recorded");
    line(side, "tapon confirmBtn");
    line(side, "waitfor CompleteTurn " + std::to_string(kScreenLimit));
    line(side, "waitfor completeTurnBtn " + std::to_string(kScreenLimit));
    shot(side, "turn-sent");
    line(side, "tapon completeTurnBtn");
    line(side, "waitfor IndexScreen " + std::to_string(kScreenLimit));
    line(side, "waitfor theirTurnBtn " + std::to_string(kScreenLimit));
    shot(side, "their-turn");
}

void GameScript::finish() {
    if (!winner_) throw std::logic_error("nobody has won yet");
    const Side winner = *winner_;
    line(winner, "# the prize");
    line(winner, "waitfor claimPrizeBtn " + std::to_string(kOpponentLimit));
    shot(winner, "claim-prize");
    line(winner, "tapon claimPrizeBtn");
    line(winner, "waitfor GameOver " + std::to_string(kScreenLimit));
    line(winner, "waitfor playAgainBtn " + std::to_string(kScreenLimit));
    shot(winner, "game-over-won");
    ++bonus_[index(winner)];
    for (const Side side : {Side::Starter, Side::Other}) line(side, "quit");
}

}  // namespace veltrino::e2e
