/*
 * Connects the board's power-up calls to the objects that carry them out. The strobe exists from
 * the start, while the redemption challenge and the blackout covers are made during the board's
 * build steps, and only if the game has that item in use then. Later calls therefore check for a
 * null object first.
 */
#include "app/Screens/gameplay/PowerUpsOnBoard.h"

#include "app/Screens/gameplay/GameBoard.h"
#include "app/Screens/gameplay/RedemptionChallenge.h"
#include "app/core/AppServices.h"
#include "app/model/CurrentGameManager.h"
#include "app/objects/gameplay/BlackoutCovers.h"
#include "engine/assets/AssetStore.h"

namespace veltrino::app {

using Game = CurrentGameManager;

PowerUpsOnBoard::PowerUpsOnBoard(GameBoard& board, const GameAssets& assets, DeviceServices& device,
                                 CurrentGameManager& game)
    : board_(board),
      assets_(assets),
      device_(device),
      game_(game),
      strobe_(board.juggler(), device.random, device.window, board, game) {}

// Defined here, where BlackoutCovers and RedemptionChallenge are complete types, as their
// unique_ptr members require.
PowerUpsOnBoard::~PowerUpsOnBoard() = default;

void PowerUpsOnBoard::buildBackdrop(GameBoard& board) {
    if (game_.playItemInUse == Game::itemBtn_Redemption)
        redemption_ = std::make_unique<RedemptionChallenge>(board, assets_, device_, game_);
}

void PowerUpsOnBoard::buildCovers(GameBoard& /*board*/) {
    if (game_.playItemInUse == Game::item_Blackout)
        blackout_ =
            std::make_unique<BlackoutCovers>(assets_.store().getTexture("blackoutBeat"), device_.random);
}

void PowerUpsOnBoard::placeCovers(int recordIndex) {
    // The item is checked again because it may have changed since the covers were made.
    if (blackout_ && game_.playItemInUse == Game::item_Blackout)
        blackout_->place(board_, recordIndex, game_.beatsData ? &*game_.beatsData : nullptr);
}

void PowerUpsOnBoard::removeCovers() {
    // Does not ask for the item, so covers can be removed after it is no longer in use.
    if (blackout_) blackout_->remove();
}

bool PowerUpsOnBoard::offersRedemptionChallenge() const {
    // Once playItemInUse names something else the offer ends, though the object stays.
    return redemption_ && game_.playItemInUse == Game::itemBtn_Redemption;
}

void PowerUpsOnBoard::startRedemptionChallenge() {
    // The strobe stops even when there is no challenge to start.
    strobe_.stop();
    if (redemption_) redemption_->start();
}

void PowerUpsOnBoard::redemptionHit(int pad) {
    if (redemption_) redemption_->hitRedemptionBeat(pad);
}

}  // namespace veltrino::app
