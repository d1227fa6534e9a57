#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace veltrino::app {

class CurrentGameManager;

// The six power-ups a turn can start with, one of each row at most.
enum class PowerUp { Heart, Blackout, Redemption, FireBeats, StrobeLight, Synth };

struct PowerUpInfo {
    PowerUp id;
    std::string_view button;  // its button's texture and name
    std::string_view label;   // how the turn's report names it
    bool playRow;             // helps the replay, so only in a game that has one
};

// In the order the rows show them, left to right.
inline constexpr std::array<PowerUpInfo, 6> powerUps{{
    {PowerUp::Heart, "ItemBtn_Heart", "Heart", true},
    {PowerUp::Blackout, "ItemBtn_Blackout", "Blackout", true},
    {PowerUp::Redemption, "ItemBtn_Redemption", "Redemption", true},
    {PowerUp::FireBeats, "ItemBtn_FireBeats", "FireBeats", false},
    {PowerUp::StrobeLight, "ItemBtn_StrobeLight", "StrobeLight", false},
    {PowerUp::Synth, "ItemBtn_Synth", "Synth", false},
}};

[[nodiscard]] const PowerUpInfo& infoOf(PowerUp powerUp);

// What the player has chosen for the coming turn.
class PowerUpChoice {
public:
    static constexpr int maxLives = 3;

    enum class Press { Chosen, Dropped, LivesFull };
    // A press on a power-up's button: it replaces the row's choice, or drops it when it was the
    // choice. A Heart with full lives is refused and changes nothing.
    Press press(PowerUp powerUp, int lives);

    [[nodiscard]] std::optional<PowerUp> play() const { return play_; }
    [[nodiscard]] std::optional<PowerUp> record() const { return record_; }
    [[nodiscard]] bool empty() const { return !play_ && !record_; }
    // Coins beyond the turn's own one.
    [[nodiscard]] int extraCoins() const { return (play_ ? 1 : 0) + (record_ ? 1 : 0); }
    [[nodiscard]] int cost() const { return 1 + extraCoins(); }

private:
    std::optional<PowerUp> play_;
    std::optional<PowerUp> record_;
};

// The paid turn begins: the phase moves from preparing to recording or watching, and the chosen
// power-ups are written where the board reads them (a Heart gives its life back now, never above
// three). Returns the labels of the power-ups used, play row first.
std::vector<std::string_view> startTurn(CurrentGameManager& game, const PowerUpChoice& choice);

// No power-up of an earlier turn carries over.
void clearPowerUps(CurrentGameManager& game);

}  // namespace veltrino::app
