#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/model/BeatRecord.h"
#include "app/model/OpponentData.h"

namespace veltrino::app {

// The one game the player is dealing with. Screens are rebuilt on every visit, so this is what
// carries a game from the lobby through preparation, the board and the turn flow.
class CurrentGameManager {
public:
    // Power-ups in force.
    static constexpr std::string_view item_NOTHING = "";
    static constexpr std::string_view item_Blackout = "item_Blackout";
    static constexpr std::string_view itemBtn_Redemption = "itemBtn_Redemption";
    static constexpr std::string_view item_StrobeLight = "StrobeLight";

    // Phases of a turn. The gaps are values no flow enters.
    static constexpr int gamePhase_prepareToRecord = 0;
    static constexpr int gamePhase_record = 2;
    static constexpr int gamePhase_recordSuccess = 3;
    static constexpr int gamePhase_prepareToPlay = 7;
    static constexpr int gamePhase_playWatch = 9;
    static constexpr int gamePhase_play = 11;
    static constexpr int gamePhase_playSuccess = 12;
    static constexpr int gamePhase_playItemRedemption = 17;
    static constexpr int gamePhase_endingRedemption = 18;

    static CurrentGameManager& getInstance();

    // Only getInstance() should make one; any other construction is noted in the debug trace.
    // (Tests make their own to start from the initial state.)
    CurrentGameManager();

    std::int64_t id = 0;
    bool newGame = false;
    int currentBeat = 0;
    std::optional<OpponentData> opponentData;
    int currentPhase = 0;
    int lives = 0;
    std::optional<BeatSequence> beatsData;
    bool isConsideredPlayer1 = false;
    int gameStage = 1;
    int currentMaxBeats = 3;
    std::optional<std::string> playItemInUse;
    std::optional<std::string> recordItemInUse;
    std::optional<std::string> itemBgStyle;
    int lastGameStageAdvanceSeen = 0;
    bool advanceStageTriggeredFromOtherPlayer = false;
    bool justCameBackFromAdvanceStage = false;
    bool claimingPrize = false;
    bool resetRandomGameIfTheyGoBack = false;

    void setCurrentPhase(int phase);

    // The strobe background runs on the board now; beats recorded meanwhile carry its style.
    [[nodiscard]] bool strobeInForce() const { return itemBgStyle && *itemBgStyle == item_StrobeLight; }

    // Stores the opponent and returns the stored record, on which callers then set `lives`.
    OpponentData& setOpponentData(OpponentData opponent);

    // After a correct replay: the target rises by the stage number. True when that ends the stage,
    // so the stage announcement follows instead of recording on the board.
    bool growTargetAfterReplay();

    // The stage announcement moves the game into the stage it announces.
    void applyStageChange();

private:
    struct FromGetInstance {};
    explicit CurrentGameManager(FromGetInstance /*unused*/) {}
};

}  // namespace veltrino::app
