/*
 * Shows the coin counter and runs payments through it. A payment takes free coins from the local
 * copy of the stored row first, asks the bonus wallet for any remainder, and then flies a coin to
 * the target before the caller's callback runs. While free coins regenerate, a per-frame check
 * credits them and updates the countdown. Wallet replies arrive later, so they test the lifetime
 * token before touching the counter. The countdown and icon row exist only in the button state,
 * and a null countdown_ is how the other methods recognise the bonus display.
 */
#include "app/objects/CoinsDisplayObject.h"

#include <algorithm>
#include <utility>

#include "app/core/AppServices.h"
#include "app/core/DateText.h"
#include "app/core/GameAssets.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/objects/CoinBurst.h"
#include "app/objects/CoinRow.h"
#include "app/platform/AlertDialogs.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/StageViewport.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/ObjectTween.h"
#include "engine/display/TextField.h"
#include "engine/platform/Platform.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameHandler.h"
#include "engine/time/Juggler.h"
#include "engine/widgets/DialogMarkup.h"

namespace veltrino::app {

namespace keys = profile_keys;

namespace {

constexpr float kRight = engine::kStageWidth - 14.f;  // the counter's right edge
constexpr float kTop = 14.f;
constexpr float kPlateGap = 4.f;
constexpr float kLabelLeft = 72.f;  // right of the coin drawn on the button
constexpr float kLabelSize = 46.f;
constexpr float kCountdownWidth = 46.f, kCountdownSize = 28.f;
// The step is smaller than the side, so neighbouring icons overlap by 11; ten of them span 9 * 13
// + 24 = 141.
constexpr float kIconSide = 24.f, kIconStep = 13.f;
constexpr std::uint32_t kInk = 0x1B1D3A;

constexpr float kPaySide = 60.f;  // the paying coin, grown to twice its size and back
constexpr float kPayGrowth = 2.f;
// A payment grows, flies and grows again, so 1.0 + 0.5 + 1.0 = 2.5 seconds pass before its
// callback runs.
constexpr double kPayGrow = 1.0, kPayFly = 0.5;
constexpr double kPayBurst = 0.5;

// The picture is laid out at 120 and tweened by scale, so shrinking to 80 means a scale of two
// thirds.
constexpr float kCelebrationSide = 120.f, kCelebrationShrunk = 80.f;
constexpr int kCelebrationLegs = 5;
constexpr double kCelebrationLeg = 1.0, kCelebrationBurst = 1.0;

// `at` is the image's centre. The pivot lies in the middle so that the scale tweens grow and
// shrink the image in place instead of from its corner.
std::shared_ptr<engine::Image> centredImage(const engine::TextureRegion& region, float side,
                                            engine::Point at) {
    auto image = std::make_shared<engine::Image>(region);
    image->setSize(side, side);
    image->setPivot(side / 2.f, side / 2.f);
    image->setPosition(at.x, at.y);
    image->setTouchable(false);
    return image;
}

}  // namespace

const char* const CoinsDisplayObject::notEnoughMessage =
    "You don't have enough coins.<br/><b>Grab a bonus coin pack below to stay in the game, or wait for the "
    "free coins timer to give you more.</b><br/><br/>All coin packs go directly to supporting Veltrino!";

const char* const CoinsDisplayObject::demoMessage =
    "In the Veltrino demo you have unlimited coins! In the version that's on the iTunes and Android App "
    "stores, tapping this would take users to a screen to get additional coin packs.";

CoinsDisplayObject::CoinsDisplayObject(const Uses& uses, engine::ScreenNavigator& currentSn,
                                       std::optional<std::string_view> currentScreenString,
                                       State coinsDisplayObjectState)
    : uses_(uses), navigator_(currentSn), state_(coinsDisplayObjectState) {
    setName("coinsDisplay");
    if (currentScreenString) uses_.store.set(keys::previousScreenString, std::string(*currentScreenString));
    coins_ = loadFreeCoins(uses_.store, now());
    // This has to come before asButton is read: exhibition mode then gets the plate, the icons and
    // the tap whatever state was asked for.
    if (uses_.exhibitionMode) state_ = coinsDisplayObjectState_AsBtn;

    const bool asButton = state_ == coinsDisplayObjectState_AsBtn;
    veltrinoCoinCounterBtn = std::make_shared<engine::Button>(uses_.assets.store().getTexture(
        asButton ? "veltrinoCoinCounterBtn" : "veltrinoCoinCounterBonusDisplay"));
    veltrinoCoinCounterBtn->setName("veltrinoCoinCounterBtn");
    veltrinoCoinCounterBtn->setPosition(kRight - veltrinoCoinCounterBtn->width(), kTop);
    // The label starts 72 from the button's left edge, clear of the coin, and stops 10 short of
    // its right edge.
    label_ = std::make_shared<engine::TextField>(veltrinoCoinCounterBtn->width() - kLabelLeft - 10.f,
                                                 veltrinoCoinCounterBtn->height() - 8.f, "...",
                                                 uses_.assets.RobotoBoldFont(), kLabelSize, kInk);
    label_->setName("coinCounterLabel");
    label_->setAutoScale(true);
    label_->setPosition(kLabelLeft, 0.f);
    label_->setTouchable(false);
    veltrinoCoinCounterBtn->contents().addChild(label_);
    addChild(veltrinoCoinCounterBtn);

    if (asButton) {
        buildPlate();
        tap_ = veltrinoCoinCounterBtn->triggered().connect([this] { tapped(); });
    } else {
        veltrinoCoinCounterBtn->setTouchable(false);
    }

    // The full row is set in memory only and is not written to the store here. The label stays at
    // MAX because showCoins ignores balances in this mode.
    if (uses_.exhibitionMode) {
        setLabel("MAX");
        coins_.count = FreeCoins::max;
        updateCoinDisplay();
    } else if (asButton) {
        showFreeCoins();
    }

    // The flag is set only when the counter is built for the index screen; without a screen name
    // it is false.
    const bool fresh = currentScreenString && *currentScreenString == RootClass::screen_IndexScreen;
    // The answer may come after the counter has gone, so the callback holds the lifetime token
    // weakly and checks it before using `this`.
    uses_.coins.getUserCoins(
        [alive = std::weak_ptr<const void>(lifetimeToken()), this](std::int64_t balance) {
            if (!alive.expired()) showCoins(balance);
        },
        fresh);
}

CoinsDisplayObject::~CoinsDisplayObject() { destory(); }

// Needs the button to be in place already, since the plate hangs under it by the button's height
// and shares its right edge.
void CoinsDisplayObject::buildPlate() {
    auto plate =
        std::make_shared<engine::Image>(uses_.assets.store().getTexture("veltrinoCoinFreeCoinsContainer"));
    plate->setName("veltrinoCoinFreeCoinsContainer");
    const float left = kRight - plate->width();
    const float top = kTop + veltrinoCoinCounterBtn->height() + kPlateGap;
    plate->setPosition(left, top);
    plate->setTouchable(false);
    addChild(plate);

    countdown_ = std::make_shared<engine::TextField>(kCountdownWidth, plate->height(), "",
                                                     uses_.assets.RobotoBoldFont(), kCountdownSize, kInk);
    countdown_->setName("freeCoinCountdown");
    countdown_->setPosition(left + 6.f, top);
    countdown_->setTouchable(false);
    addChild(countdown_);

    // Icons are placed by their centres, hence the extra half side after the countdown.
    const float firstX = left + 6.f + kCountdownWidth + kIconSide / 2.f;
    const float middleY = top + plate->height() / 2.f;
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        icons_[i] = centredImage(uses_.assets.store().getTexture("veltrinoCoinDarkOutline"), kIconSide,
                                 {firstX + kIconStep * static_cast<float>(i), middleY});
        icons_[i]->setName("freeCoin" + std::to_string(i + 1));
        addChild(icons_[i]);
    }
}

DateTime CoinsDisplayObject::now() const { return DateTime{uses_.device.clock.wallMillis()}; }

engine::Point CoinsDisplayObject::middle() const { return veltrinoCoinCounterBtn->bounds(this).middle(); }

void CoinsDisplayObject::setLabel(std::string text) { label_->setText(std::move(text)); }

void CoinsDisplayObject::showCoins(std::int64_t balance) {
    if (!uses_.exhibitionMode) setLabel(std::to_string(balance));
}

// One handler is enough: further calls return while it exists, and it stays registered until
// destory, even once the row is full. The guard ties it to this object's lifetime.
void CoinsDisplayObject::startEvaluating() {
    if (evaluating_) return;
    evaluating_ =
        uses_.juggler.onEnterFrame([this](double /*seconds*/) { coinTimerUpdateRewardCoinsChecker(); });
    evaluating_->guard(lifetimeToken());
}

// Runs each frame and also directly from showFreeCoins. The icons are redrawn only when a coin was
// credited, the countdown every time. It writes to countdown_ without a check, so it may only be
// reached in the button state.
void CoinsDisplayObject::coinTimerUpdateRewardCoinsChecker() {
    const FreeCoinRegen regen = creditFreeCoins(coins_, uses_.store, now());
    if (regen.credited) updateCoinDisplay();
    countdown_->setText(counterCountdown(regen));
}

void CoinsDisplayObject::updateCheckFromOnline() {
    if (!countdown_) return;  // the bonus display shows no free coins
    coins_ = loadFreeCoins(uses_.store, now());
    showFreeCoins();
}

void CoinsDisplayObject::showFreeCoins() {
    updateCoinDisplay();
    // The check goes before the count is tested, because coins that fell due since the row was
    // stored may fill it. A full row then has its countdown cleared.
    coinTimerUpdateRewardCoinsChecker();
    if (coins_.count < FreeCoins::max)
        startEvaluating();
    else
        countdown_->setText("");
}

void CoinsDisplayObject::updateCoinDisplay() {
    if (!countdown_) return;
    // showFreeCoins leaves the countdown empty for a full row, so the first coin taken from it
    // shows :20 at once.
    if (countdown_->text().empty() && coins_.count < FreeCoins::max) countdown_->setText(":20");
    drawCoinRow(icons_, uses_.assets.store(), coins_.count, "veltrinoCoinDarkOutline");
}

void CoinsDisplayObject::takeCoin(float targetX, float targetY, std::function<void()> rdyCallback,
                                  int extraCoins, std::function<void()> unreachedCallback) {
    uses_.device.sounds.play("coin0");
    // A negative extraCoins counts as 0, so at least one coin is owed; an extraCoins of 2 makes
    // three.
    std::int64_t owed = 1 + std::max(extraCoins, 0);
    // `before` has to be copied ahead of any change to coins_, since both the shortage below and a
    // failed wallet request restore from it.
    Payment payment{coins_, 0, {targetX, targetY}, std::move(rdyCallback), std::move(unreachedCallback)};
    if (coins_.count >= 1) {
        // The 20 minutes start with the first coin taken from a full row.
        if (coins_.count == FreeCoins::max) coins_.periodStart = now();
        // With 2 free coins and 3 owed, both are taken, freeTaken becomes 2 and one coin is left
        // for the bonus wallet.
        while (owed > 0 && coins_.count > 0) {
            --owed;
            --coins_.count;
            ++payment.freeTaken;
        }
        // Tested before the row is stored, so a payment that cannot be covered leaves the store
        // untouched. The wallet can still refuse later, which spendBonus handles.
        if (owed > 0 && uses_.coins.curTapPoints < owed) {
            coins_ = payment.before;  // nothing was stored yet
            notEnoughCoins();
            return;
        }
        // The free coins are stored as spent before the wallet has answered, which is why a failed
        // request has to put them back.
        storeFreeCoins(uses_.store, coins_);
        if (owed == 0) {
            animateCoins(payment);
            return;
        }
        updateCoinDisplay();
        spendBonus(owed, std::move(payment));
        return;
    }
    // No free coin was taken on this path, so there is nothing to restore.
    if (uses_.coins.curTapPoints < owed) {
        notEnoughCoins();
        return;
    }
    spendBonus(owed, std::move(payment));
}

void CoinsDisplayObject::spendBonus(std::int64_t amount, Payment payment) {
    const std::weak_ptr<const void> alive = lifetimeToken();
    // The success and failure callbacks share one Payment, which lives as long as either of them
    // does.
    auto shared = std::make_shared<Payment>(std::move(payment));
    uses_.coins.spendCoins(
        amount,
        [this, alive, shared](std::int64_t balance) {
            // If the counter has gone, the accepted payment stands, but there is no flight and
            // rdyCallback does not run.
            if (alive.expired()) return;
            showCoins(balance);
            animateCoins(*shared);
        },
        // The free coins of an unpaid payment go back to the store even when the screen has gone.
        [this, alive, shared, &store = uses_.store,
         &clock = uses_.device.clock](AdsPurchasesHelper::SpendFailure why) {
            // The row is read again because it may have changed during the request. The taken
            // coins are added to what is stored now and capped at full: 9 stored and 2 taken give
            // 10, not 11.
            FreeCoins back = loadFreeCoins(store, DateTime{clock.wallMillis()});
            back.count = std::min(back.count + shared->freeTaken, FreeCoins::max);
            // Taking from a full row restarted the period in takeCoin, so the earlier start comes
            // back with the coins.
            if (shared->before.count == FreeCoins::max) back.periodStart = shared->before.periodStart;
            if (shared->freeTaken > 0) storeFreeCoins(store, back);
            if (alive.expired()) return;
            coins_ = back;
            updateCoinDisplay();
            // A balance that is too low leads to the coins screen and does not run
            // unreachedCallback; any other failure shows the toast and does.
            if (why == AdsPurchasesHelper::SpendFailure::BalanceTooLow) {
                notEnoughCoins();
                return;
            }
            uses_.dialogs.toast(spendUnreachedToast);
            if (shared->unreachedCallback) shared->unreachedCallback();
        });
}

// Each step of the flight starts when the one before completes. The lambdas copy the payment, as
// the caller's object may be gone by then, and hold the coin by raw pointer because it stays a
// child until the last step.
void CoinsDisplayObject::animateCoins(const Payment& payment) {
    updateCoinDisplay();
    auto coin = centredImage(uses_.assets.store().getTexture("veltrinoCoin"), kPaySide, middle());
    coin->setName("payingCoin");
    addChild(coin);
    engine::Image* flying = coin.get();
    engine::tweenObject(uses_.juggler, *coin, kPayGrow, engine::Transition::EaseOutInBack)
        .to(engine::TweenProperty::Scale, kPayGrowth)
        ->onComplete([this, flying, payment] {
            engine::tweenObject(uses_.juggler, *flying, kPayFly)
                .to(engine::TweenProperty::X, payment.target.x)
                .to(engine::TweenProperty::Y, payment.target.y)
                .to(engine::TweenProperty::Scale, 1.f)
                ->onComplete([this, flying, payment] {
                    engine::tweenObject(uses_.juggler, *flying, kPayGrow, engine::Transition::EaseOutInBack)
                        .to(engine::TweenProperty::Scale, kPayGrowth)
                        ->onComplete([this, flying, payment] {
                            // Removal may release the last reference to the coin, so it is not
                            // used after this.
                            flying->removeFromParent();
                            checkIfRdy(payment);
                        });
                });
        });
}

void CoinsDisplayObject::checkIfRdy(const Payment& payment) {
    uses_.device.sounds.play("coin1");
    burstCoins(uses_.assets, uses_.juggler, uses_.device.random, *this, payment.target, kPayBurst);
    const std::int64_t at = coins_.periodStart.millis;
    db_ = uses_.gameService.databaseHelper();
    // The UTC offset is looked up for the period's start, not for the present, since daylight
    // saving may have changed in between.
    db_->submitCoinRegenStartDate([](const amf::Value& /*ignored*/) {},
                                  uses_.store.integer(keys::uid).value_or(0),
                                  formatDateText(at, uses_.device.clock.utcOffsetMinutes(at)), coins_.count);
    // The callback is optional and runs last, after the new count has been submitted.
    if (payment.rdyCallback) payment.rdyCallback();
}

void CoinsDisplayObject::notEnoughCoins() {
    uses_.dialogs.alert(engine::dialogTextFor(uses_.device.platform, notEnoughMessage), notEnoughTitle,
                        {"OK"}, true, nullptr);
    navigator_.showScreen(RootClass::screen_CoinsScreen);
}

// The sound and celebration start at once; the label changes only when the wallet reports the new
// balance.
void CoinsDisplayObject::addCoin(const CoinReward& reward) {
    uses_.device.sounds.play("coin1");
    uses_.coins.addCoins(
        [alive = std::weak_ptr<const void>(lifetimeToken()), this](std::int64_t balance) {
            if (!alive.expired()) showCoins(balance);
        },
        reward);
    celebrate("veltrinoCoinPlusOne");
}

void CoinsDisplayObject::celebrate(std::string_view texture) {
    // The picture's centre lies one button height below the button's centre.
    const engine::Point below{middle().x, middle().y + veltrinoCoinCounterBtn->height()};
    auto picture = centredImage(uses_.assets.store().getTexture(texture), kCelebrationSide, below);
    picture->setName("coinCelebration");
    addChild(picture);
    engine::Image* pulsing = picture.get();
    engine::tweenObject(uses_.juggler, *picture, kCelebrationLeg)
        .to(engine::TweenProperty::Scale, kCelebrationShrunk / kCelebrationSide)
        ->repeatCount(kCelebrationLegs)
        .reverse()
        .onComplete([pulsing] { pulsing->removeFromParent(); });
    burstCoins(uses_.assets, uses_.juggler, uses_.device.random, *this, below, kCelebrationBurst);
}

void CoinsDisplayObject::tapped() {
    if (uses_.exhibitionMode) {
        uses_.dialogs.alert(demoMessage, demoTitle, {"OK"}, true, nullptr);
        return;
    }
    // Disconnecting first keeps a second tap from opening the coins screen again. The demo alert
    // above returns earlier, so there the button goes on answering.
    tap_.disconnect();
    navigator_.showScreen(RootClass::screen_CoinsScreen);
}

// The destructor calls this too, so it has to bear a second call: resetting the handler makes a
// repeat skip the cancel.
void CoinsDisplayObject::destory() {
    if (evaluating_) evaluating_->cancel();
    evaluating_.reset();
    tap_.disconnect();
    removeChildren();
}

}  // namespace veltrino::app
