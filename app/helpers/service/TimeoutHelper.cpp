/*
 * Runs a repeating wait: start() arms a timer, its expiry shows a retry button, and a tap calls
 * the stored callback and arms the timer again. Only cancel() clears the pending flag, while
 * destroy() ends the wait and drops the callback. The timer and the button's signal both capture
 * this object, so stopping has to release both.
 */
#include "app/helpers/service/TimeoutHelper.h"

#include <utility>

#include "app/platform/AlertDialogs.h"

namespace veltrino::app {

const char* const TimeoutHelper::connectionErrorTitle = "Connection error.";
const char* const TimeoutHelper::connectionErrorMessage =
    "We're having a hard time connecting to the Veltrino game server.<br/><br/>"
    "Please make sure you have a strong data signal. If this keeps happening, try connecting over wifi."
    "<br/><br/>"
    "If your data connection is working, the game server might be temporarily down. Sorry about that! "
    "Veltrino is made by an independent developer who is saving up for a more reliable server, and buying a "
    "coin pack goes to supporting the game. Please try again in about an hour.";

TimeoutHelper::TimeoutHelper(engine::TimerQueue& timers, engine::TextureRegion retryTexture,
                             AlertDialogs& dialogs)
    : timers_(timers), retryTexture_(std::move(retryTexture)), dialogs_(dialogs) {}

TimeoutHelper::~TimeoutHelper() { t_.cancel(); }

void TimeoutHelper::start(int rtryBtnX, int rtryBtnY, std::function<void()> timeoutCallback, int timeMs) {
    rtryBtnX_ = rtryBtnX;
    rtryBtnY_ = rtryBtnY;
    timeoutCallback_ = std::move(timeoutCallback);
    timeMs_ = timeMs;
    startTimer();
    currentyTryingToConnect = true;
}

void TimeoutHelper::cancel() {
    currentyTryingToConnect = false;
    stopTimer();
    removeButton();
}

void TimeoutHelper::destroy() {
    if (t_.isRunning()) stopTimer();
    removeButton();
    timeoutCallback_ = nullptr;
}

void TimeoutHelper::startTimer() {
    // Drops a wait still running, so that one timer at most can fire onTimer().
    stopTimer();
    // The timer outlives nothing of ours: the destructor cancels it, and so does every stop.
    t_ = timers_.start(timeMs_ / 1000.0, [this] { onTimer(); });
}

void TimeoutHelper::stopTimer() {
    t_.cancel();
    t_ = {};
}

void TimeoutHelper::onTimer() {
    t_ = {};
    removeButton();
    showButton();
}

void TimeoutHelper::showButton() {
    rtryBtn_ = std::make_shared<engine::Button>(retryTexture_);
    rtryBtn_->setName("connectionErrorBtn");
    rtryBtn_->setWidth(buttonWidth);
    rtryBtn_->setHeight(buttonHeight);
    // Half the size is subtracted to centre the button on the requested point: x 300 becomes 100.
    rtryBtn_->setPosition(static_cast<float>(rtryBtnX_) - buttonWidth / 2,
                          static_cast<float>(rtryBtnY_) - buttonHeight / 2);
    rtryConnection_ = rtryBtn_->triggered().connect([this] { onRetry(); });
    addChild(rtryBtn_);
}

void TimeoutHelper::removeButton() {
    if (!rtryBtn_) return;
    rtryConnection_.disconnect();
    rtryBtn_->removeFromParent();
    // The old button stays alive here until the next removal replaces it.
    retiredBtn_ = std::exchange(rtryBtn_, nullptr);
}

void TimeoutHelper::onRetry() {
    // Neither start() nor cancel() resets this count, so it spans every wait of this object.
    ++multipleRetryCounter_;
    if (multipleRetryCounter_ >= maxMultipleRetryCounter) {
        dialogs_.alert(connectionErrorMessage, connectionErrorTitle, {"OK"}, true, [](int) {});
    }
    // A copy: the callback may call start() again, which replaces it.
    if (auto callback = timeoutCallback_) callback();
    // The callback may have started a wait of its own through start(); it is replaced here, so a
    // single full wait follows the tap.
    stopTimer();
    removeButton();
    startTimer();
}

}  // namespace veltrino::app
