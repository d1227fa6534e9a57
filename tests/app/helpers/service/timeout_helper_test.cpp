/*
 * Drives TimeoutHelper through a real stage and timer queue, with a manual clock, a headless
 * device and recorded dialogs. Starting the helper begins a 25-second wait; when it runs out a
 * retry button appears, and a tap on it runs the callback and begins the next wait. The tests move
 * time with advance and tap at the point they passed to start, then look at the button, the flag,
 * the retry count and the dialogs.
 */
#include "app/helpers/service/TimeoutHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/platform/AlertDialogs.h"
#include "engine/render/HeadlessRenderDevice.h"
#include "engine/screens/Stage.h"
#include "engine/time/Clock.h"
#include "engine/time/TimerQueue.h"

namespace veltrino::app {
namespace {

// Keeps the arguments of each alert so that tests can count and inspect them. The close callback
// is dropped and toasts are ignored.
struct RecordingDialogs final : AlertDialogs {
    struct Shown {
        std::string message, title;
        std::vector<std::string> buttons;
        bool dismissable;
    };
    void alert(const std::string& message, const std::string& title, const std::vector<std::string>& buttons,
               bool dismissable, CloseCallback) override {
        shown.push_back({message, title, buttons, dismissable});
    }
    void toast(const std::string&) override {}
    std::vector<Shown> shown;
};

// A screen's wait driven through the real stage, touches and timers, with time told by the test.
class TimeoutHelperTest : public ::testing::Test {
protected:
    TimeoutHelperTest() {
        const std::uint8_t pixel[4] = {255, 255, 255, 255};
        engine::TextureRegion texture{device_.createTexture(1, 1, pixel), 0, 0, 1, 1};
        helper_ = std::make_shared<TimeoutHelper>(timers_, texture, dialogs_);
        stage_.screenLayer().addChild(helper_);
    }

    // Moving the clock fires nothing by itself; due timers run in update, so it has to come
    // second.
    void advance(double seconds) {
        clock_.advance(seconds);
        timers_.update();
    }

    // Taps at (360, 600), where the tests centre the button. A failed ASSERT here returns from
    // this helper only, so the calling test carries on.
    void tapRetry() {
        ASSERT_NE(helper_->rtryBtn(), nullptr) << "no retry button to tap";
        stage_.touches().onPointer(1, engine::TouchPhase::Began, 360, 600);
        stage_.touches().onPointer(1, engine::TouchPhase::Ended, 360, 600);
    }

    // clock_ has to be declared before timers_, which is built on it. Members are destroyed in
    // reverse order, so both outlive the stage and the helper.
    engine::ManualClock clock_;
    engine::TimerQueue timers_{clock_};
    engine::HeadlessRenderDevice device_;
    engine::Stage stage_;
    RecordingDialogs dialogs_;
    std::shared_ptr<TimeoutHelper> helper_;
    int retries_ = 0;
};

TEST_F(TimeoutHelperTest, AReplyInTimeMeansNoButtonEver) {
    helper_->start(360, 600, [&] { ++retries_; });
    EXPECT_TRUE(helper_->currentyTryingToConnect);
    advance(24.9);
    helper_->cancel();
    // Goes well past the 25-second limit, so a timer that survived the cancel would show the
    // button here.
    advance(60);
    EXPECT_EQ(helper_->rtryBtn(), nullptr);
    EXPECT_FALSE(helper_->currentyTryingToConnect);
    EXPECT_EQ(retries_, 0);
}

TEST_F(TimeoutHelperTest, ButtonAfterTheWaitFirstTapSilentLaterTapsShowTheDialog) {
    helper_->start(360, 600, [&] { ++retries_; });
    advance(24.99);
    EXPECT_EQ(helper_->rtryBtn(), nullptr);
    advance(0.01);
    ASSERT_NE(helper_->rtryBtn(), nullptr);
    const engine::Rect bounds = helper_->rtryBtn()->bounds();
    EXPECT_FLOAT_EQ(bounds.width, 400);
    EXPECT_FLOAT_EQ(bounds.height, 103);
    // The point given to start is the button's centre: with a width of 400 the left edge is at
    // 160, and with a height of 103 the top is at 548.5.
    EXPECT_FLOAT_EQ(bounds.x + bounds.width / 2, 360);
    EXPECT_FLOAT_EQ(bounds.y + bounds.height / 2, 600);

    tapRetry();
    EXPECT_EQ(retries_, 1);
    EXPECT_TRUE(dialogs_.shown.empty()) << "the first tap retries silently";
    EXPECT_EQ(helper_->rtryBtn(), nullptr) << "the button goes with the tap";
    EXPECT_TRUE(helper_->currentyTryingToConnect);

    // The tap began a fresh full wait, so the button is again missing at 24.9 s and back at 25 s.
    advance(24.9);
    EXPECT_EQ(helper_->rtryBtn(), nullptr);
    advance(0.1);
    tapRetry();
    advance(25);
    tapRetry();
    EXPECT_EQ(retries_, 3);
    EXPECT_EQ(helper_->multipleRetryCounter(), 3);
    // Three taps give two dialogs, because only the second and third show one.
    ASSERT_EQ(dialogs_.shown.size(), 2u);
    for (const auto& d : dialogs_.shown) {
        EXPECT_EQ(d.title, "Connection error.");
        EXPECT_EQ(d.buttons, std::vector<std::string>{"OK"});
        EXPECT_TRUE(d.dismissable);
        EXPECT_NE(d.message.find("<br/><br/>"), std::string::npos) << "paragraphs in the dialog markup";
    }
}

TEST_F(TimeoutHelperTest, DestroyAndCancelAtAnyPoint) {
    helper_->start(360, 600, [&] { ++retries_; });
    advance(25);
    ASSERT_NE(helper_->rtryBtn(), nullptr);
    helper_->destroy();
    EXPECT_EQ(helper_->rtryBtn(), nullptr);
    EXPECT_TRUE(helper_->currentyTryingToConnect) << "destroy leaves the flag as it was";
    advance(100);
    EXPECT_EQ(helper_->rtryBtn(), nullptr);

    // This helper was never started, so cancel has to work with no timer pending and still clear
    // the flag.
    TimeoutHelper unstarted(timers_, {}, dialogs_);
    unstarted.currentyTryingToConnect = true;
    unstarted.cancel();
    EXPECT_FALSE(unstarted.currentyTryingToConnect);
    EXPECT_TRUE(timers_.empty());
}

TEST_F(TimeoutHelperTest, AReleasedHelperLeavesNoTimerBehind) {
    helper_->start(360, 600, [&] { ++retries_; });
    // The stage and helper_ each own the helper, so both must let go before it is destroyed with
    // its wait still running.
    helper_->removeFromParent();
    helper_.reset();
    advance(30);  // must not touch the freed helper
    EXPECT_TRUE(timers_.empty());
}

}  // namespace
}  // namespace veltrino::app
