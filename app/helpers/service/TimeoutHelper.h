#pragma once

#include <functional>
#include <memory>

#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/display/Sprite.h"
#include "engine/render/TextureRegion.h"
#include "engine/time/TimerQueue.h"

namespace veltrino::app {

class AlertDialogs;

// The wait of a screen for the game service: if no usable reply came within timeMs, a retry button
// appears where the screen asked; each tap sends again and restarts the wait, and from the second
// tap on the connection-error dialog is shown too. It never gives up.
class TimeoutHelper : public engine::Sprite {
public:
    static constexpr int defaultTimeMs = 25000;
    static constexpr float buttonWidth = 400;
    static constexpr float buttonHeight = 103;

    static const char* const connectionErrorTitle;
    static const char* const connectionErrorMessage;

    TimeoutHelper(engine::TimerQueue& timers, engine::TextureRegion retryTexture, AlertDialogs& dialogs);
    ~TimeoutHelper() override;

    void start(int rtryBtnX, int rtryBtnY, std::function<void()> timeoutCallback, int timeMs = defaultTimeMs);
    // The request was answered.
    void cancel();
    // The screen is being left; leaves currentyTryingToConnect as it is.
    void destroy();

    // True from start() until cancel(): screens refuse to leave while a request is pending.
    bool currentyTryingToConnect = false;

    [[nodiscard]] int multipleRetryCounter() const { return multipleRetryCounter_; }
    [[nodiscard]] engine::Button* rtryBtn() const { return rtryBtn_.get(); }

    static constexpr int maxMultipleRetryCounter = 2;

private:
    void startTimer();
    void stopTimer();
    void showButton();
    void removeButton();
    void onTimer();
    void onRetry();

    engine::TimerQueue& timers_;
    engine::TextureRegion retryTexture_;
    AlertDialogs& dialogs_;

    engine::TimerHandle t_;
    std::function<void()> timeoutCallback_;
    std::shared_ptr<engine::Button> rtryBtn_;
    // A tapped button is taken off the stage inside its own trigger; it must outlive that call.
    std::shared_ptr<engine::Button> retiredBtn_;
    engine::ScopedConnection rtryConnection_;
    int rtryBtnX_ = 0;
    int rtryBtnY_ = 0;
    int timeMs_ = defaultTimeMs;
    int multipleRetryCounter_ = 0;
};

}  // namespace veltrino::app
