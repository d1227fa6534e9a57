// The board's side of the redemption challenge: what it clears when the challenge opens and how it
// goes on when the challenge has been won.
#include "app/Screens/gameplay/GameBoard.h"
#include "app/core/AppServices.h"
#include "app/managers/sounds/GameBoardSoundsManager.h"
#include "app/model/CurrentGameManager.h"
#include "app/objects/PlayerStatsObject.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/ObjectTween.h"
#include "engine/display/TextField.h"

namespace veltrino::app {

using Game = CurrentGameManager;

void GameBoard::clearForRedemption() {
    if (undoBtn_) undoBtn_->removeFromParent();
    undoListening_.disconnect();
    removeWatchButtons();
    removeCaption(playCaption_);
    removeCaption(recordCaption_);
    counter_->removeFromParent();
    // Under the covers from now on; a pad left lit would stay untouchable when it is revealed.
    clearBeats();
}

void GameBoard::fadeHeader(float alpha, double seconds) {
    for (engine::DisplayObject* faded : {static_cast<engine::DisplayObject*>(stats_.get()),
                                         static_cast<engine::DisplayObject*>(logo_.get())}) {
        juggler().removeTweens(faded);
        engine::tweenObject(juggler(), *faded, seconds).to(engine::TweenProperty::Alpha, alpha);
    }
}

void GameBoard::endRedemptionTouches() {
    clearBeats();
    touchListening_.disconnect();
    sounds_->stopBeatSound();
}

void GameBoard::resumeAfterRedemption() {
    game_.currentBeat = 0;
    currentlyLosingLife_ = false;
    updateCounter();
    addChild(counter_);
    removeCaption(watchCaption_);
    clearBeats();
}

void GameBoard::watchAgain() {
    restoreBackground();
    device_.sounds.play("success");
    watchCaption_ = caption("watchText");
    slideIn(watchCaption_, kCaptionSlide).onComplete(bind([this] {
        game_.setCurrentPhase(Game::gamePhase_playWatch);
        officialStart();
    }));
}

}  // namespace veltrino::app
