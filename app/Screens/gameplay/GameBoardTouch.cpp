// The replay and recording phases of the board: touches on the pads judged against the sequence or
// recorded as the turn's new beats, the completion of each, undo and confirm.
#include "app/Screens/gameplay/BoardPowerUps.h"
#include "app/Screens/gameplay/GameBoard.h"
#include "app/core/AppServices.h"
#include "app/helpers/store/BeatRecordStoreValue.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/managers/gameplay/ButtonGlowManager.h"
#include "app/managers/sounds/GameBoardSoundsManager.h"
#include "app/model/BeatRecording.h"
#include "app/model/CurrentGameManager.h"
#include "app/model/ScreenNames.h"
#include "app/objects/gameplay/BoardEffects.h"
#include "app/objects/gameplay/BoardGeometry.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/input/TouchEvent.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/screens/ScreenNavigator.h"

namespace veltrino::app {

using Game = CurrentGameManager;
using engine::TouchPhase;

namespace {
// The confirm button's glow: the pad glow in a deeper blue that stays lit.
constexpr engine::ParticleColor kConfirmGlowEnd{0.f, 0.65f, 1.f, 1.f};
}  // namespace

// Forgets the followed finger, so after undo calls this a finger still resting on the board counts
// for nothing until a new press begins.
void GameBoard::listenForTouches() {
    followedTouch_.reset();
    touchListening_ = boardGroup_->addTouchListener([this](engine::TouchEvent& event) { beatTouch(event); });
}

// Turns one touch event into game steps. A lift is settled first, by the phase it happened in; a
// press or slide goes on to the hit test and, on a pad, to recordOrCheckPlayAssistant and then
// highlightBeat.
void GameBoard::beatTouch(engine::TouchEvent& event) {
    // The board follows one finger: a second one down at the same time is ignored until it lifts,
    // and so is a finger that was already down when the board began to listen.
    if (event.phase() == TouchPhase::Began && !followedTouch_) followedTouch_ = event.id();
    if (followedTouch_ != event.id()) return;
    if (event.phase() == TouchPhase::Ended) followedTouch_.reset();

    const int phase = game_.currentPhase;
    touchPoint_ = event.global();
    if (event.phase() == TouchPhase::Began) {
        beatNo_ = 0;
        atLeastHitTheFirstBeat_ = true;
    }
    if (event.phase() == TouchPhase::Ended && atLeastHitTheFirstBeat_) {
        if (phase == Game::gamePhase_record) {
            alreadyAtMaxSlide_ = false;
            clearBeats();
            checkIfPlayOrRecordIsOver();
            // Read afresh, not from the local phase: the check above may just have moved to
            // gamePhase_recordSuccess and closed the last beat, and then no trailing pause may be
            // opened. Otherwise the lift closes the beat and opens a pause.
            if (game_.currentPhase == Game::gamePhase_record) {
                stopRecordBeat();
                startRecordBeat();
            }
        } else if (phase == Game::gamePhase_play) {
            // A lift uses up a record too. With beat 3, beat 4 and a pause at indexes 1 to 3 and
            // the index at 0, the press on pad 3 moves it to 1, the slide to pad 4 to 2 and the
            // lift to 3, where a pause or the end of the sequence must stand.
            ++currentPlayBackIndex_;
            const BeatRecord* record = recordAt(currentPlayBackIndex_);
            if (record == nullptr || record->isPause()) {
                alreadyAtMaxSlide_ = false;
                clearBeats();
                checkIfPlayOrRecordIsOver();
                // After a wrong beat the lift is judged no more: the closing animation keeps its
                // pads uncovered and its background plain.
                const BeatRecord* next = record ? recordAt(currentPlayBackIndex_ + 1) : nullptr;
                if (next && !currentlyLosingLife_) {
                    if (!next->isPause() && powerUps_) powerUps_->placeCovers(currentPlayBackIndex_ + 1);
                    applyBackgroundOf(next);
                }
            } else {
                // The sequence goes straight on to another beat here, so the finger should have
                // slid on instead of lifting.
                wrongBeat();
            }
        } else if (phase == Game::gamePhase_playItemRedemption) {
            alreadyAtMaxSlide_ = false;
            clearBeats();
        }
    }
    const bool counting = atLeastHitTheFirstBeat_ && touchPoint_ &&
                          game_.currentBeat < restartSavedCurrentBeat_ + game_.currentMaxBeats;
    const bool challenge = game_.currentPhase == Game::gamePhase_playItemRedemption && touchPoint_;
    if (!counting && !challenge) return;
    engine::DisplayObject* hit = root().hitTest(*touchPoint_);
    // Anything but a pad gives 0, so the cast below is only reached for one of the board's own
    // Images.
    if (returnBeatNo(hit) == 0) return;
    auto& pad = static_cast<engine::Image&>(*hit);
    recordOrCheckPlayAssistant(event.phase(), pad);
    highlightBeat(pad);
}

// Handles a press, or a slide on to a different pad; a lift does nothing here. While recording,
// each of these closes the open record and starts one for the pad; in replay it advances the index
// by one and compares pad numbers; in the redemption challenge it passes the number to the
// power-ups.
void GameBoard::recordOrCheckPlayAssistant(TouchPhase touch, engine::Image& pad) {
    const int phase = game_.currentPhase;
    const int n = returnBeatNo(&pad);
    const auto judge = [this, n] {
        ++currentPlayBackIndex_;
        const BeatRecord* expected = recordAt(currentPlayBackIndex_);
        // Past the end of the sequence there is nothing to compare with, so the slide is let
        // through.
        if (expected == nullptr) return;
        if (expected->beat != 0) {
            if (expected->beat != n) wrongBeat();
        } else if (expected->isPause()) {
            // The sequence lifts here; a slide on to a new pad is wrong.
            wrongBeat();
        }
    };
    if (touch == TouchPhase::Began) {
        currentBeat_ = &pad;
        if (phase == Game::gamePhase_record) {
            stopRecordBeat();
            startRecordBeat(BeatRecord::typeBeat, n);
        } else if (phase == Game::gamePhase_play) {
            ++currentPlayBackIndex_;
            const BeatRecord* expected = recordAt(currentPlayBackIndex_);
            if (expected && expected->beat != 0 && expected->beat != n) wrongBeat();
        } else if (phase == Game::gamePhase_playItemRedemption && powerUps_) {
            powerUps_->redemptionHit(n);
        }
    } else if (touch == TouchPhase::Moved && &pad != currentBeat_) {
        // Remembering the pad makes moves within it count once. Sliding 5, 6, 5 still gives three
        // beats, as each step enters a pad other than the last.
        currentBeat_ = &pad;
        if (phase == Game::gamePhase_record) {
            if (game_.currentBeat < game_.currentMaxBeats) {
                stopRecordBeat();
                startRecordBeat(BeatRecord::typeBeat, n);
            }
        } else if (phase == Game::gamePhase_play) {
            judge();
        } else if (phase == Game::gamePhase_playItemRedemption && !alreadyAtMaxSlide_ && powerUps_) {
            powerUps_->redemptionHit(n);
        }
    }
}

// Runs on each lift in the record and play phases and acts only once the count has reached
// currentMaxBeats. A full recording waits for confirm or undo; a full replay either ends the stage
// or goes straight on to recording.
void GameBoard::checkIfPlayOrRecordIsOver() {
    const int phase = game_.currentPhase;
    // An enabled confirm button marks a recording already completed, so completion is not run a
    // second time.
    if (game_.currentBeat >= game_.currentMaxBeats && phase == Game::gamePhase_record &&
        !confirmBtn_->enabled()) {
        game_.setCurrentPhase(Game::gamePhase_recordSuccess);
        stopRecordBeat();
        showConfirm(true);
        return;
    }
    // A replay whose last beat was wrong also reaches the full count; the losing flag keeps it
    // from passing as a success.
    if (currentlyLosingLife_ || game_.currentBeat < game_.currentMaxBeats || phase != Game::gamePhase_play ||
        game_.lives < 1)
        return;
    game_.setCurrentPhase(Game::gamePhase_playSuccess);
    clearBeats();
    stopStrobe();
    restoreBackground();
    const bool stageEnds = game_.growTargetAfterReplay();
    // Taken after the target has grown: this is the count undo goes back to.
    restartSavedCurrentBeat_ = game_.currentBeat;
    updateCounter();
    if (stageEnds) {
        owner().showScreen(screen_AdvanceStage);
        return;
    }
    game_.setCurrentPhase(Game::gamePhase_record);
    device_.sounds.play("success");
    officialStart();
}

// Either opens the redemption challenge, which costs no life at this point, or loses a life. Both
// ways set currentlyLosingLife_, which stops the replay from being completed;
// resumeAfterRedemption clears it when the challenge is won.
void GameBoard::wrongBeat() {
    if (powerUps_ && powerUps_->offersRedemptionChallenge() &&
        game_.playItemInUse == Game::itemBtn_Redemption &&
        game_.currentPhase != Game::gamePhase_playItemRedemption) {
        currentlyLosingLife_ = true;
        game_.setCurrentPhase(Game::gamePhase_endingRedemption);
        powerUps_->startRedemptionChallenge();
        device_.sounds.play("boom");
        return;
    }
    // Further wrong beats while the pads are falling must not take another life.
    if (currentlyLosingLife_) return;
    currentlyLosingLife_ = true;
    clearBeats();
    sounds_->stopBeatSound();
    restoreBackground();
    loseLife();
}

// The life goes before the screen is chosen: from 2 lives, 1 is left and the life-lost screen
// follows; from 1, 0 is left and the game is over. It doesn't look at currentlyLosingLife_, so a
// caller must make sure it runs once per loss.
void GameBoard::loseLife() {
    --game_.lives;
    stopStrobe();
    makeTheBeatsFall(game_.lives >= 1 ? screen_LoseLife : screen_GameOver);
    device_.sounds.play("boom");
}

// Does nothing while a record is open, so callers stop the old one first. The first real beat also
// enables undo, since before it there is only a pause to discard; addRecordButtons must have made
// the button by then.
void GameBoard::startRecordBeat(std::string_view type, int beat) {
    if (alreadyStartedRec_) return;
    currentRecodingObj_ = openBeatRecord(type, beat, device_.clock, store_, game_.strobeInForce());
    alreadyStartedRec_ = true;
    if (!currentRecodingObj_.isPause() && !undoBtn_->enabled()) {
        undoBtn_->setEnabled(true);
        undoListening_ = undoBtn_->triggered().connect([this] { undoTriggered(); });
    }
}

// Closes only a record that is open, so no record of the turn is ever appended twice.
void GameBoard::stopRecordBeat() {
    if (!alreadyStartedRec_) return;
    alreadyStartedRec_ = false;
    closeBeatRecord(currentRecodingObj_, device_.clock, beatRecordingArr_);
}

// Sound and glow are set on every call, falling back to 8Bit and normal when the item in use is
// neither the special sound nor the special glow, so no earlier choice lingers.
void GameBoard::setupRecordItems() {
    const std::string item = game_.recordItemInUse.value_or("");
    if (item == Game::item_StrobeLight) {
        game_.itemBgStyle = std::string(Game::item_StrobeLight);
        if (powerUps_) powerUps_->startStrobe();
    }
    sounds_->setBeatSoundName(item == GameBoardSoundsManager::VeltrinoSound_blipSideSynth
                                  ? GameBoardSoundsManager::VeltrinoSound_blipSideSynth
                                  : GameBoardSoundsManager::VeltrinoSound_8Bit);
    glowManager_->setBeatGlowStyle(item == ButtonGlowManager::VeltrinoGlowStyle_flameBeats
                                       ? ButtonGlowManager::VeltrinoGlowStyle_flameBeats
                                       : ButtonGlowManager::VeltrinoGlowStyle_normal);
}

// Can be called again: the old buttons and glow are taken down first, and the glow also leaves the
// juggler, which would otherwise go on advancing it.
void GameBoard::addRecordButtons() {
    for (auto* button : {&undoBtn_, &confirmBtn_}) {
        if (*button) (*button)->removeFromParent();
    }
    if (confirmGlow_) {
        juggler().remove(confirmGlow_.get());
        confirmGlow_->removeFromParent();
    }
    undoBtn_ = controlButton("reRecordBtn", 1);
    // Must start disabled, as startRecordBeat connects the undo listener only when it finds the
    // button disabled.
    undoBtn_->setEnabled(false);
    addChild(undoBtn_);
    confirmGlow_ = effects_->ButtonGlow.make();
    confirmGlow_->setName("confirmGlow");
    confirmGlow_->setEndColor(kConfirmGlowEnd);
    confirmBtn_ = controlButton("confirmBtn", 4);
    confirmBtn_->setEnabled(false);
    confirmGlow_->setEmitterPosition(confirmBtn_->x(), confirmBtn_->y());
    confirmGlow_->setVisible(false);
    juggler().add(confirmGlow_);
    // Added before the confirm button, so the glow is drawn beneath it.
    addChild(confirmGlow_);
    addChild(confirmBtn_);
}

// Keeps button, glow and listener in step. The button's enabled state is also what
// checkIfPlayOrRecordIsOver and undoTriggered read to tell whether the recording is complete.
void GameBoard::showConfirm(bool active) {
    confirmBtn_->setEnabled(active);
    confirmGlow_->setVisible(active);
    if (active) {
        confirmGlow_->start();
        confirmListening_ = confirmBtn_->triggered().connect([this] { confirmTriggered(); });
    } else {
        confirmGlow_->stop();
        confirmGlow_->clear();
        confirmListening_.disconnect();
    }
}

// Throws away the turn's new beats and starts recording again, whether the recording was still
// running or already waiting for confirm.
void GameBoard::undoTriggered() {
    sounds_->stopBeatSound();
    device_.sounds.play("itemDeselect");
    undoListening_.disconnect();
    undoBtn_->setEnabled(false);
    if (confirmBtn_->enabled()) showConfirm(false);
    game_.setCurrentPhase(Game::gamePhase_record);
    game_.currentBeat = restartSavedCurrentBeat_;
    updateCounter();
    // Closed before the list is cleared: a record left open would make startRecordBeat below
    // return at once, and closing it after the clear would put a discarded beat into the new
    // recording.
    stopRecordBeat();
    beatRecordingArr_.clear();
    touchPoint_.reset();
    setupRecordItems();
    startRecordBeat();
    listenForTouches();
}

// The last beat was closed when the recording filled up, so the list is complete here and is
// stored before the next screen is shown.
void GameBoard::confirmTriggered() {
    showConfirm(false);
    clearBeats();
    store_.set(profile_keys::beatsData, beatsToProfileValue(beatRecordingArr_));
    stopStrobe();
    restoreBackground();
    device_.sounds.play("itemSelect");
    owner().showScreen(screen_CompleteTurn);
}

}  // namespace veltrino::app
