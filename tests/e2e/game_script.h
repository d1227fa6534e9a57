#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace veltrino::e2e {

// The two players of the demo game: the one who starts it (player 1 of the game) and the other.
enum class Side { Starter, Other };

enum class PowerUp { Heart, Blackout, Redemption, FireBeats, StrobeLight, Synth };

// What goes wrong on the board before a replay holds: a wrong pad (a life, or the game, is lost),
// or a wrong pad with Redemption in force, whose challenge is then won or lost.
enum class Slip { WrongPad, ChallengeWon, ChallengeLost };

// One turn as the player means to play it.
struct TurnPlan {
    Side side;
    std::vector<PowerUp> powerUps;  // at most one of each row
    std::vector<Slip> slips;        // in order, before the replay holds
    std::vector<int> newPads;       // the pads recorded (as many as the stage's new beats)
};

// The game as the service must hold it after a turn, worked out by the same rules the game plays by.
struct TurnOutcome {
    int number = 0;
    Side side = Side::Starter;
    std::string says;  // what the turn did, for the step's line
    int stage = 1;
    int target = 1;
    std::vector<int> pads;  // the stored sequence's beats, in order
    std::array<int, 2> lives{3, 3};
    bool gameOver = false;
    std::size_t newBeats = 0;  // the beats the turn recorded, the sequence's last
    // The power-ups' marks the turn's new beats must carry.
    std::string soundName, glowStyle, bgStyle;
    // The starter's coins: free ones as it last paid, bonus ones in its wallet.
    int starterFreeCoins = 10;
    int starterBonusCoins = 0;
};

// Works out a whole game from its turns' plans: both players' play scripts (each the hand-written
// opening followed by its turns) and what the service must hold after each turn. The starter's
// opening ends on the preparation screen of the game's first turn, the other's in its games list.
class GameScript {
public:
    GameScript(std::string starterOpening, std::string otherOpening);

    // Plays one turn: its lines go to the player's script, its outcome is kept. Throws
    // std::logic_error for a plan the rules do not allow.
    void turn(const TurnPlan& plan);
    // The winner opens the finished game and claims the prize; both scripts then end.
    void finish();

    [[nodiscard]] const std::string& script(Side side) const { return scripts_[index(side)]; }
    [[nodiscard]] const std::vector<TurnOutcome>& outcomes() const { return outcomes_; }
    // The starter's bonus coins now (after finish(): with the prize, when it won).
    [[nodiscard]] int starterBonusCoins() const { return bonus_[0]; }

private:
    static int index(Side side) { return side == Side::Starter ? 0 : 1; }
    void line(Side side, const std::string& text);
    // A screenshot, the first time anyone reaches this moment of the game.
    void shot(Side side, const std::string& moment);
    void openGame(Side side);
    void prepare(Side side, const TurnPlan& plan);
    void pay(Side side, const TurnPlan& plan, int cost);
    void buyCoins(Side side, const TurnPlan& plan, int cost);
    void choose(Side side, const TurnPlan& plan);
    // One try at the replay; false when it ended the game.
    bool slipOnBoard(Side side, Slip slip, bool redemption);
    void replay(Side side, bool blackout);
    void record(Side side, const TurnPlan& plan);

    std::array<std::string, 2> scripts_;
    std::vector<TurnOutcome> outcomes_;
    std::set<std::string> moments_;
    int turn_ = 0;
    int stage_ = 1;
    int target_ = 1;
    std::vector<int> pads_;
    std::array<int, 2> lives_{3, 3};
    std::array<int, 2> free_{10, 10};
    std::array<int, 2> bonus_{0, 0};
    std::array<int, 2> stageSeen_{1, 0};  // the starter saw stage 1 announced in its opening
    std::array<bool, 2> lessonSeen_{true, false};
    std::optional<Side> winner_;
};

}  // namespace veltrino::e2e
