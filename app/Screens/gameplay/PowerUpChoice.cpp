/*
 * Keeps the player's choice of power-ups and writes it into the game when the turn starts. press()
 * edits one of two independent rows, found through the table in infoOf(); startTurn() then turns
 * the rows into game fields and report labels. It writes only what was chosen, so clearPowerUps()
 * is what removes values left from an earlier turn.
 */
#include "app/Screens/gameplay/PowerUpChoice.h"

#include <algorithm>
#include <string>

#include "app/managers/gameplay/ButtonGlowManager.h"
#include "app/managers/sounds/GameBoardSoundsManager.h"
#include "app/model/CurrentGameManager.h"

namespace veltrino::app {

// The result is dereferenced unchecked, so every PowerUp must have an entry in the table.
const PowerUpInfo& infoOf(PowerUp powerUp) {
    return *std::find_if(powerUps.begin(), powerUps.end(),
                         [powerUp](const PowerUpInfo& info) { return info.id == powerUp; });
}

PowerUpChoice::Press PowerUpChoice::press(PowerUp powerUp, int lives) {
    std::optional<PowerUp>& row = infoOf(powerUp).playRow ? play_ : record_;
    // Tested before the lives, so a chosen Heart can be dropped even when lives are full.
    if (row == powerUp) {
        row.reset();
        return Press::Dropped;
    }
    // Refused before the row is written: with 3 lives, a Blackout already chosen stays chosen.
    if (powerUp == PowerUp::Heart && lives >= maxLives) return Press::LivesFull;
    row = powerUp;
    return Press::Chosen;
}

namespace {

using Game = CurrentGameManager;

// The record power-up as the board's sound set, glow style and background read it.
std::string_view recordItem(PowerUp powerUp) {
    // Only record row power-ups get here, so the default stands for Synth.
    switch (powerUp) {
        case PowerUp::FireBeats:
            return ButtonGlowManager::VeltrinoGlowStyle_flameBeats;
        case PowerUp::StrobeLight:
            return Game::item_StrobeLight;
        default:
            return GameBoardSoundsManager::VeltrinoSound_blipSideSynth;
    }
}

}  // namespace

std::vector<std::string_view> startTurn(CurrentGameManager& game, const PowerUpChoice& choice) {
    // A game in any other phase keeps it.
    if (game.currentPhase == Game::gamePhase_prepareToRecord) {
        game.setCurrentPhase(Game::gamePhase_record);
    } else if (game.currentPhase == Game::gamePhase_prepareToPlay) {
        game.setCurrentPhase(Game::gamePhase_playWatch);
    }

    std::vector<std::string_view> used;
    if (const auto play = choice.play()) {
        if (*play == PowerUp::Heart) {
            // A Heart acts at once, 2 lives becoming 3, and leaves playItemInUse as it was.
            game.lives = std::min(game.lives + 1, PowerUpChoice::maxLives);
        } else {
            game.playItemInUse =
                std::string(*play == PowerUp::Blackout ? Game::item_Blackout : Game::itemBtn_Redemption);
        }
        used.push_back(infoOf(*play).label);
    }
    if (const auto record = choice.record()) {
        game.recordItemInUse = std::string(recordItem(*record));
        used.push_back(infoOf(*record).label);
    }
    return used;
}

void clearPowerUps(CurrentGameManager& game) {
    game.playItemInUse = std::string(Game::item_NOTHING);
    game.recordItemInUse = std::string(Game::item_NOTHING);
    game.itemBgStyle = std::string(Game::item_NOTHING);
}

}  // namespace veltrino::app
