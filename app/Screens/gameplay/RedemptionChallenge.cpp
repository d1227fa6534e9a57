/*
 * Plays a timed challenge on top of the game board. start() clears the board, adds the widgets and
 * covers, and queues the whole countdown on the board's juggler; its last entry calls open(),
 * which starts the clock and the frame handler. From then on frames move the covers and hits raise
 * the count, until time or the target count leads to stop(). That ends the phase and either takes
 * a life or goes on to won(), which fades the board back in and replays the sequence.
 */
#include "app/Screens/gameplay/RedemptionChallenge.h"

#include <cmath>
#include <string>

#include "app/Screens/gameplay/GameBoard.h"
#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "app/model/CurrentGameManager.h"
#include "app/objects/gameplay/RedemptionWidgets.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Random.h"
#include "engine/core/StageViewport.h"
#include "engine/display/Image.h"
#include "engine/display/ObjectTween.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/platform/NativeWindow.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameHandler.h"

namespace veltrino::app {

using engine::TweenProperty;
using Game = CurrentGameManager;

namespace {
// The countdown, in seconds from the wrong beat.
constexpr double kBackdropFadeIn = 2.0;
// The icon starts to appear at 2.0 and is full at 2.5, then starts to fade at 5.0 and is gone at
// 5.5, just as the first numeral moves in.
constexpr double kLargeIconIn = 2.0, kLargeIconOut = 5.0, kLargeIconFade = 0.5;
constexpr double kHeaderFade = 1.0;
struct NumeralTimes {
    double in, out;
};
// With a slide of 0.5, "3" reaches the middle at 6.0, leaves at 6.5 and is gone at 7.0, when "2"
// starts. Changing one time means shifting the others too.
constexpr NumeralTimes kNumerals[] = {{5.5, 6.5}, {7.0, 8.0}, {8.5, 9.5}};  // "3", "2", "1"
constexpr double kNumeralSlide = 0.5;
constexpr double kTones[] = {6.0, 7.5, 8.5};
constexpr double kOpens = 10.0;
constexpr double kBlink = 0.5;
// 18 half-blinks of 0.5 seconds take 9 seconds, so the text is gone a second before the challenge
// opens at 10.
constexpr int kHalfBlinks = 18;
// A won challenge.
constexpr double kWonFades = 3.0;

// Hide-and-seek: each frame one draw may reveal a pad and one may cover a pad again; the wider
// second range covers less often than the first reveals.
constexpr int kRevealDraws = 60, kCoverDraws = 95;

std::string hitsText(int hits) {
    return std::to_string(hits) + "/" + std::to_string(RedemptionChallenge::redemptionMaxCount);
}
}  // namespace

RedemptionChallenge::RedemptionChallenge(GameBoard& board, const GameAssets& assets, DeviceServices& device,
                                         CurrentGameManager& game)
    : board_(board),
      assets_(assets),
      device_(device),
      game_(game),
      backdrop_(std::make_shared<engine::Quad>(engine::kStageWidth, engine::kStageHeight, 0x000000)),
      covers_(assets.store().getTexture("blackoutBeat")) {
    backdrop_->setName("redemptionBackdrop");
    backdrop_->setAlpha(0.f);
    // The backdrop stays on the board outside the challenge too, so it must not take touches.
    backdrop_->setTouchable(false);
    board.addChildAt(backdrop_, 0);
}

RedemptionChallenge::~RedemptionChallenge() {
    // The frame callback captures this object, so it has to be cancelled before the object goes.
    if (frameHandler_) frameHandler_->cancel();
    if (ticker_) ticker_->stop();
}

void RedemptionChallenge::start() {
    redemptionCurrentCount_ = 0;
    device_.window.setBackgroundColor(0x000000);
    board_.clearForRedemption();

    widgets_ = std::make_unique<RedemptionWidgets>(assets_);
    widgets_->hits->setText(hitsText(0));
    // Children added later are drawn on top: the covers lie over the board, and the icon, numerals
    // and text over the covers.
    for (const auto& shown : widgets_->corner()) board_.addChild(shown);
    covers_.coverAll(board_);
    widgets_->largeIcon->setAlpha(0.f);
    board_.addChild(widgets_->largeIcon);
    for (const auto& numeral : widgets_->numerals) board_.addChild(numeral);
    board_.addChild(widgets_->getReady);
    board_.fadeHeader(0.f, kHeaderFade);
    startCountdown();
}

void RedemptionChallenge::startCountdown() {
    engine::Juggler& juggler = board_.juggler();
    engine::tweenObject(juggler, *backdrop_, kBackdropFadeIn).to(TweenProperty::Alpha, 1.f);

    engine::Image& largeIcon = *widgets_->largeIcon;
    engine::tweenObject(juggler, largeIcon, kLargeIconFade)
        .to(TweenProperty::Alpha, 1.f)
        ->delay(kLargeIconIn);
    // Both fades are queued at once and kept apart only by their delays. widgets_ still owns the
    // image after it leaves the board, so the captured reference does not depend on the display
    // list.
    engine::tweenObject(juggler, largeIcon, kLargeIconFade)
        .to(TweenProperty::Alpha, 0.f)
        ->delay(kLargeIconOut)
        .onComplete([&largeIcon] { largeIcon.removeFromParent(); });

    for (std::size_t i = 0; i < widgets_->numerals.size(); ++i) {
        engine::Image& numeral = *widgets_->numerals[i];
        engine::tweenObject(juggler, numeral, kNumeralSlide)
            .to(TweenProperty::X, engine::kStageWidth / 2.f)
            ->delay(kNumerals[i].in);
        // Minus half its width puts a numeral anchored at its middle just past the left edge.
        engine::tweenObject(juggler, numeral, kNumeralSlide)
            .to(TweenProperty::X, -numeral.imageWidth() / 2.f)
            ->delay(kNumerals[i].out)
            .onComplete([&numeral] { numeral.removeFromParent(); });
    }
    for (const double at : kTones) juggler.delayedCall([this] { device_.sounds.play("countdownTone"); }, at);

    engine::TextField& getReady = *widgets_->getReady;
    engine::tweenObject(juggler, getReady, kBlink)
        .to(TweenProperty::Alpha, 0.f)
        ->repeatCount(kHalfBlinks)
        .reverse()
        .onComplete([&getReady] { getReady.removeFromParent(); });

    juggler.delayedCall([this] { open(); }, kOpens);
}

void RedemptionChallenge::open() {
    ticker_ = device_.sounds.play("redemptionBgTicker", 0.0, -1);
    game_.setCurrentPhase(Game::gamePhase_playItemRedemption);
    // Taken here and not in start(), so the countdown does not use up challenge time.
    redemptionStartTime_ = device_.clock.nowSeconds();
    frameHandler_ = board_.juggler().onEnterFrame([this](double) { redemptionEnterFrame(); });
}

// The time left comes from the clock on every frame, so slow or stalled frames never stretch it.
void RedemptionChallenge::redemptionEnterFrame() {
    const double elapsed = device_.clock.nowSeconds() - redemptionStartTime_;
    // Whole seconds are rounded down: at 0.4 the display shows ":15", at 5.2 ":10" and at 6.0
    // ":09". At 15.0 the challenge stops, so ":00" is never shown.
    const int s = static_cast<int>(std::floor(elapsed));
    if (s >= kSeconds) {
        // Returns right after stopping, because hideAndSeek() would otherwise work on covers
        // already removed.
        stop();
        return;
    }
    const int left = kSeconds - s;
    widgets_->countdown->setText((left < 10 ? ":0" : ":") + std::to_string(left));
    hideAndSeek();
}

void RedemptionChallenge::hideAndSeek() {
    // The draw is used directly as a pad number, so a given pad has about a 1 in 60 chance per
    // frame to be revealed and 1 in 95 to be covered. If both draws name the same pad, it ends the
    // frame covered.
    covers_.reveal(device_.random.range(1, kRevealDraws));
    covers_.cover(device_.random.range(1, kCoverDraws));
}

void RedemptionChallenge::hitRedemptionBeat(int pad) {
    // Covering the pad at once means it must be revealed again before it can score again.
    covers_.cover(pad);
    ++redemptionCurrentCount_;
    widgets_->hits->setText(hitsText(redemptionCurrentCount_));
    if (redemptionCurrentCount_ >= redemptionMaxCount) stop();
}

// Reached from the frame handler when time is up or from the thirtieth hit. open() must have run,
// since frameHandler_ is used without a null check.
void RedemptionChallenge::stop() {
    frameHandler_->cancel();
    frameHandler_.reset();
    if (ticker_) ticker_->stop();
    game_.setCurrentPhase(Game::gamePhase_endingRedemption);
    game_.playItemInUse = std::string(Game::item_NOTHING);
    covers_.remove();
    for (const auto& shown : widgets_->corner()) shown->removeFromParent();
    board_.endRedemptionTouches();
    // Only the count decides: 29 hits when time runs out cost a life, while the thirtieth wins at
    // once.
    if (redemptionCurrentCount_ < redemptionMaxCount) {
        board_.loseLife();
        return;
    }
    won();
}

void RedemptionChallenge::won() {
    board_.resumeAfterRedemption();
    // After the pads were cleared, which silences every sound outside the challenge.
    device_.sounds.play("redemptionSuccess");
    board_.fadeHeader(1.f, kWonFades);

    engine::Juggler& juggler = board_.juggler();
    engine::Image& redeemed = *widgets_->redeemed;
    board_.addChild(widgets_->redeemed);
    engine::tweenObject(juggler, redeemed, kWonFades)
        .to(TweenProperty::X, -redeemed.imageWidth())
        ->onComplete([&redeemed] { redeemed.removeFromParent(); });
    // The sequence is shown again only when this fade ends, three seconds after the win, so it
    // does not play on a dark board.
    engine::tweenObject(juggler, *backdrop_, kWonFades).to(TweenProperty::Alpha, 0.f)->onComplete([this] {
        backdrop_->removeFromParent();
        board_.watchAgain();
    });
}

}  // namespace veltrino::app
