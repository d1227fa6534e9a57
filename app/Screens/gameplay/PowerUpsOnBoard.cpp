#include "app/Screens/gameplay/PowerUpsOnBoard.h"

#include "app/Screens/gameplay/GameBoard.h"
#include "app/core/AppServices.h"
#include "app/helpers/model/CurrentGameManager.h"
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

PowerUpsOnBoard::~PowerUpsOnBoard() = default;

void PowerUpsOnBoard::buildBackdrop(GameBoard& /*board*/) {}

void PowerUpsOnBoard::buildCovers(GameBoard& /*board*/) {
    if (game_.playItemInUse == Game::item_Blackout)
        blackout_ =
            std::make_unique<BlackoutCovers>(assets_.store().getTexture("blackoutBeat"), device_.random);
}

void PowerUpsOnBoard::placeCovers(int recordIndex) {
    if (blackout_ && game_.playItemInUse == Game::item_Blackout)
        blackout_->place(board_, recordIndex, game_.beatsData ? &*game_.beatsData : nullptr);
}

void PowerUpsOnBoard::removeCovers() {
    if (blackout_) blackout_->remove();
}

void PowerUpsOnBoard::startRedemptionChallenge() {}

void PowerUpsOnBoard::redemptionHit(int /*pad*/) {}

}  // namespace veltrino::app
