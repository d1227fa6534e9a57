/*
 * Sells coin packs, opens the offer wall and shows the balance, with a limited-time special below
 * the packs while one is running. Purchases go through coins_, which reports new balances back
 * through a hook that initialize sets and the destructor clears. Whether the special shows is
 * asked of the service once and then read from flags in the profile store, and a frame handler
 * counts it down until endSpecial stores that it is over.
 */
#include "app/Screens/CoinsScreen.h"

#include "app/Screens/LobbyWidgets.h"
#include "app/core/RootClass.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/ServiceRecords.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/objects/CoinsDisplayObject.h"
#include "app/objects/veltrinoCoinsFreeDetailObject.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/StageViewport.h"
#include "engine/platform/AppActivation.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameHandler.h"

namespace veltrino::app {

namespace keys = profile_keys;

namespace {

constexpr float kMiddleX = engine::kStageWidth / 2.f;
constexpr float kPromotionTop = 385.f;
// Five packs stand at 470, 576, 682, 788 and 894, which puts the special's label at 1000 and its
// button at 1045.
constexpr float kPacksTop = 470.f, kPackStep = 106.f;
constexpr float kSpecialLabelSize = 30.f;
constexpr std::int64_t kMillisPerSecond = 1000;

struct Pack {
    const char* button;
    const char* productId;  // none: the offer wall
};
// Drawn from top to bottom in this order; showSpecial also uses the length to find the free space
// below.
constexpr Pack kPacks[] = {{"coinsEarnFreeBtn", nullptr},
                           {"coins100Btn", "100_coin_pack"},
                           {"coins250Btn", "250_coin_pack"},
                           {"coins600Btn", "600_coin_pack"},
                           {"coins1000Btn", "1000_coin_pack"}};

// Pads the clock's parts: 7 gives "07" and 12 stays "12".
std::string twoDigits(std::int64_t value) {
    std::string digits = value < 10 ? "0" : "";
    digits += std::to_string(value);
    return digits;
}

// Whether the service's answer says the player has had the special before.
bool sawBefore(const amf::Value& reply) {
    // The sizes are checked before anything is indexed. [[1]] means seen before; an empty list or
    // another shape counts as not seen.
    return reply.isArray() && reply.size() > 0 && reply[0].isArray() && reply[0].size() > 0 &&
           service_records::integerOf(reply[0][0]) == 1;
}

}  // namespace

CoinsScreen::CoinsScreen(const GameAssets& assets, const GameServiceAccess& gameService,
                         const DeviceServices& device, ProfileStore& store, const OutsideServices& outside,
                         AdsPurchasesHelper& coins, AnalyticsHelper& analytics)
    : assets_(assets),
      gameService_(gameService),
      device_(device),
      store_(store),
      outside_(outside),
      coins_(coins),
      analytics_(analytics) {}

CoinsScreen::~CoinsScreen() {
    // coins_ is borrowed and may live on, so it must not keep a hook into this screen.
    coins_.updateCoinsScreenFunction = nullptr;
    if (specialUpdates_) specialUpdates_->cancel();
    if (counter_) counter_->destory();
    if (detail_) detail_->destroy();
}

DateTime CoinsScreen::now() const { return DateTime{device_.clock.wallMillis()}; }

// Used for the analytics event as well as the way back, with the index screen when nothing is
// stored.
std::string CoinsScreen::previousScreen() const {
    const std::string stored = store_.text(keys::previousScreenString);
    return stored.empty() ? std::string(RootClass::screen_IndexScreen) : stored;
}

void CoinsScreen::initialize() {
    analytics_.trackPageView(RootClass::screen_CoinsScreen);
    analytics_.trackEvent("ViewCoins", "from_" + previousScreen());
    device_.sounds.play("coin1");
    coins_.updateCoinsScreenFunction = bind([this](std::int64_t coins) { updateCoinsScreenFunction(coins); });
    // Back from the offer wall, the store's purchase dialog or another app: the balance may have moved.
    connections_.emplace_back(device_.activation.activated().connect([this] {
        // Asks for the balance again instead of trusting the one shown. counter_ is made in build,
        // hence the check before it is used.
        coins_.getUserCoins(bind([this](std::int64_t coins) {
                                if (counter_) counter_->setLabel(std::to_string(coins));
                            }),
                            true);
    }));
}

void CoinsScreen::build() {
    backBtn_ = lobby::addButton(*this, assets_, "logoBackBtn", 130.f, 40.f);
    connections_.emplace_back(backBtn_->triggered().connect([this] { backTriggered(); }));
    detail_ = std::make_shared<veltrinoCoinsFreeDetailObject>(
        veltrinoCoinsFreeDetailObject::Uses{assets_, device_.clock, store_, juggler()});
    addChild(detail_);
    auto promotion =
        lobby::addLabel(*this, assets_, "promotion", promotionText, kPromotionTop, lobby::smallSize);
    // The full stage width less 40 on either side, with room for a little over two lines.
    promotion->setSize(engine::kStageWidth - 80.f, lobby::smallSize * 2.6f);
    promotion->setX(40.f);

    float y = kPacksTop;
    for (const Pack& pack : kPacks) {
        auto button = lobby::addButton(*this, assets_, pack.button, kMiddleX, y);
        // Copies the product id's pointer, which stays valid after the loop because it points at a
        // string literal.
        connections_.emplace_back(button->triggered().connect([this, productId = pack.productId] {
            device_.sounds.play("coin1");
            if (productId == nullptr)
                coins_.showOffers();
            else
                coins_.buyCoinPack(productId);
        }));
        packs_.push_back(std::move(button));
        y += kPackStep;
    }

    // Made without a screen name, so the way back stays the one stored.
    counter_ = std::make_shared<CoinsDisplayObject>(
        CoinsDisplayObject::Uses{assets_, device_, store_, gameService_, outside_.dialogs, coins_, juggler()},
        owner(), std::nullopt, CoinsDisplayObject::coinsDisplayObjectState_AsBonusDisplay);
    addChild(counter_);
    // Comes last, because a special with a stored start is added at once, on top of the finished
    // layout.
    decideOnSpecial();
}

void CoinsScreen::updateCoinsScreenFunction(std::int64_t coins) {
    counter_->setLabel(std::to_string(coins));
    device_.sounds.play("coin1");
    counter_->celebrate("veltrinoCoin");
}

bool CoinsScreen::onBackKey() {
    if (!leaving_) device_.sounds.play("click");  // the button plays its own
    backTriggered();
    return true;
}

void CoinsScreen::backTriggered() {
    // The button and the back key both end here, so a second press while the screen is closing
    // does not navigate twice.
    if (leaving_) return;
    leaving_ = true;
    owner().showScreen(previousScreen());
}

void CoinsScreen::decideOnSpecial() {
    // The service is asked only until its first answer is stored; later visits rely on the stored
    // flags.
    if (!store_.boolean(keys::checkedDataBaseForSpecialAlready)) {
        db_ = gameService_.databaseHelper();
        // The flags are stored even when the answer comes after the screen has gone.
        const auto show = bind([this](DateTime start) { showSpecial(start); });
        // Captures the store and the clock rather than this, so both must outlive the request.
        // Only show touches the screen, and it goes through bind.
        db_->checkSawCoinSpecial(
            [&store = store_, &clock = device_.clock, show](const amf::Value& reply) {
                store.set(keys::checkedDataBaseForSpecialAlready, true);
                if (sawBefore(reply)) {
                    store.set(keys::coinSpecialsDone, true);
                    return;
                }
                // A minute back, so a new special first reads 23:59:00.
                const DateTime start{clock.wallMillis() - 60 * kMillisPerSecond};
                store.set(keys::coinsSpecialStartTime, start);
                show(start);
            },
            store_.integer(keys::uid).value_or(0));
        return;
    }
    // No stored start means there is no special to show.
    const auto start = store_.dateTime(keys::coinsSpecialStartTime);
    if (!store_.boolean(keys::coinSpecialsDone) && start) showSpecial(*start);
}

void CoinsScreen::showSpecial(DateTime start) {
    // Keeps a second call from adding another label and button. The label is never reset, so an
    // ended special does not return on this screen either.
    if (specialLabel_) return;
    const float top = kPacksTop + kPackStep * static_cast<float>(std::size(kPacks));
    specialLabel_ = lobby::addLabel(*this, assets_, "specialLabel", "", top, kSpecialLabelSize, true);
    specialBtn_ = lobby::addButton(*this, assets_, "coins500Btn", kMiddleX, top + kSpecialLabelSize * 1.5f);
    connections_.emplace_back(specialBtn_->triggered().connect([this] {
        device_.sounds.play("coin1");
        coins_.buyCoinPack("500_coin_pack");
    }));
    // Must be assigned before the direct call below, which may find the special already over and
    // cancel it. That call also fills the label without waiting for a frame.
    specialUpdates_ = juggler().onEnterFrame([this, start](double /*seconds*/) { updateSpecial(start); });
    updateSpecial(start);
}

void CoinsScreen::updateSpecial(DateTime start) {
    const std::int64_t millis = now().millis - start.millis;
    // Floored, also for a start in the future.
    const std::int64_t elapsed = millis / kMillisPerSecond - (millis % kMillisPerSecond < 0 ? 1 : 0);
    if (elapsed >= specialSeconds) {
        endSpecial();
        return;
    }
    // With 3725 seconds left, 3725 / 3600 is 1, 3725 / 60 % 60 is 2 and 3725 % 60 is 5, shown as
    // 01:02:05.
    const std::int64_t left = specialSeconds - elapsed;
    specialLabel_->setText("Hurry! This special ends in " + twoDigits(left / 3600) + ":" +
                           twoDigits(left / 60 % 60) + ":" + twoDigits(left % 60));
}

void CoinsScreen::endSpecial() {
    // Stored so that later visits skip the special, even if the clock is set back.
    store_.set(keys::coinSpecialsDone, true);
    // Without this the next frame would call updateSpecial again for a label already taken off the
    // screen.
    if (specialUpdates_) specialUpdates_->cancel();
    specialUpdates_.reset();
    specialLabel_->removeFromParent();
    specialBtn_->removeFromParent();
}

}  // namespace veltrino::app
