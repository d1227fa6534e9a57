// The watch phase of the board: the sequence played back record by record, rewind and skip.
#include <algorithm>
#include <numbers>

#include "app/Screens/gameplay/BoardPowerUps.h"
#include "app/Screens/gameplay/GameBoard.h"
#include "app/core/AppServices.h"
#include "app/model/CurrentGameManager.h"
#include "engine/core/StageViewport.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/time/Clock.h"

namespace veltrino::app {

using Game = CurrentGameManager;

namespace {
// The end of the sequence leaves the last record's beat on the board for this long before the
// player's turn begins.
constexpr double kEndHoldSeconds = 1.0;
}  // namespace

// Starts or restarts the playback from the top. Record 0 only supplies the lead-in: its duration
// is waited out, and the first timer then moves the index to 1, so record 0 itself is not shown.
void GameBoard::watchTheBeatsData() {
    finishedPlayBack_ = false;
    currentPlayBackIndex_ = 0;
    playbackTimer_.cancel();
    playbackDue_ = device_.clock.nowSeconds();
    const BeatRecord* leading = recordAt(0);
    startPlaybackTimer(leading && leading->duration ? *leading->duration : 0.0);
    beatNo_ = 0;
    addWatchButtons();
}

// Each timer is due a record's duration after the previous one was due, not after it fired, so a
// long sequence keeps its rhythm however the frames fall.
void GameBoard::startPlaybackTimer(double millis) {
    playbackDue_ += millis / 1000.0;
    // With a due time of 10.0 s, a 500 ms record makes the next one due at 10.5. If that timer
    // fires at 10.53, another 500 ms is due at 11.0 and waits 0.47 s. A due time already past
    // gives a wait of zero.
    const double wait = std::max(0.0, playbackDue_ - device_.clock.nowSeconds());
    playbackTimer_ = device_.timers.start(wait, bind([this] { playbackTimerFired(); }));
}

void GameBoard::playbackTimerFired() {
    ++currentPlayBackIndex_;
    // Style, strobe and background are reset before the record is looked up, so a style lasts for
    // its own record and none survives the end.
    game_.itemBgStyle = std::string(Game::item_NOTHING);
    stopStrobe();
    restoreBackground();
    const BeatRecord* record = recordAt(currentPlayBackIndex_);
    if (record == nullptr) {
        // Kept in its own handle because rewind and skip must cancel it; otherwise a press during
        // the hold would still be followed by the switch to play.
        endHold_ = device_.timers.start(kEndHoldSeconds, bind([this] {
                                            clearBeats();
                                            game_.setCurrentPhase(Game::gamePhase_play);
                                            setupPlayPhase();
                                        }));
        return;
    }
    if (record->bgStyle) {
        game_.itemBgStyle = *record->bgStyle;
        if (powerUps_) powerUps_->startStrobe();
    }
    if (record->isPause()) {
        alreadyAtMaxSlide_ = false;
        clearBeats();
    } else {
        highlightBeat(returnBeatImage(record->beat));
    }
    // A record without a duration makes its successor due at the same moment.
    startPlaybackTimer(record->duration.value_or(0.0));
}

void GameBoard::addWatchButtons() {
    // A rewind comes through here again, so the earlier pair goes first.
    removeWatchButtons();
    rewindBtn_ = controlButton("skipBtn", 1);
    rewindBtn_->setName("rewindBtn");
    // The skip picture turned by half a circle points backwards and serves as the rewind button.
    rewindBtn_->setRotation(std::numbers::pi_v<float>);
    rewindListening_ = rewindBtn_->triggered().connect([this] { rewindTriggered(); });
    addChild(rewindBtn_);
    skipBtn_ = controlButton("skipBtn", 4);
    skipListening_ = skipBtn_->triggered().connect([this] { skipTriggered(); });
    addChild(skipBtn_);
}

void GameBoard::removeWatchButtons() {
    // Both pointers are null before the first watch.
    for (auto* button : {&rewindBtn_, &skipBtn_}) {
        if (*button) (*button)->removeFromParent();
    }
    rewindListening_.disconnect();
    skipListening_.disconnect();
}

void GameBoard::rewindTriggered() {
    rewindListening_.disconnect();
    rewindBtn_->removeFromParent();
    if (powerUps_) powerUps_->removeCovers();
    touchListening_.disconnect();
    // The running timer and the end hold must both stop before the playback restarts, or the old
    // chain would advance the new index.
    playbackTimer_.cancel();
    endHold_.cancel();
    removeCaption(playCaption_);
    removeCaption(watchCaption_);
    watchCaption_ = caption("watchText");
    watchCaption_->setX(engine::kStageWidth / 2.f);
    addChild(watchCaption_);
    clearBeats();
    game_.currentBeat = 0;
    updateCounter();
    watchTheBeatsData();
}

void GameBoard::skipTriggered() {
    skipListening_.disconnect();
    skipBtn_->removeFromParent();
    playbackTimer_.cancel();
    // Skipping during the end hold would otherwise set up the play phase twice.
    endHold_.cancel();
    clearBeats();
    game_.setCurrentPhase(Game::gamePhase_play);
    setupPlayPhase();
}

}  // namespace veltrino::app
