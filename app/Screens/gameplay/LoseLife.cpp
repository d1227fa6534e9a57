/*
 * Plays a short timed scene after a lost life. The game's lives are already lowered on entry, so
 * build() draws the hearts and the stats bar with one more, and a delayed call then redraws both
 * with the real count. A second delay brings in the retry button, whose press resets the beat,
 * sets the watch phase and returns to the board. The back key does nothing here, so the retry is
 * the way out.
 */
#include "app/Screens/gameplay/LoseLife.h"

#include "app/Screens/gameplay/TurnFlowBars.h"
#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "app/core/WindowBackground.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/analytics/AnalyticsVocabulary.h"
#include "app/model/CurrentGameManager.h"
#include "app/model/ScreenNames.h"
#include "app/objects/PlayerStatsObject.h"
#include "app/objects/gameplay/BoardGeometry.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/StageViewport.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/screens/ScreenNavigator.h"

namespace veltrino::app {

namespace {
constexpr float kWhoopsY = 300.f;
// Side is the height of a heart; pitch is the distance between the centres of two neighbours.
constexpr float kHeartsY = 470.f, kHeartSide = 110.f, kHeartPitch = 150.f;
constexpr float kLineTop = 560.f;
constexpr float kRetryY = 870.f;

// Makes a picture that is placed by its centre and lets touches through.
std::shared_ptr<engine::Image> centred(const engine::TextureRegion& picture, const char* name, float x,
                                       float y) {
    auto image = std::make_shared<engine::Image>(picture);
    image->setName(name);
    // The pivot moves to the middle of the picture, so x and y below mean its centre, not its
    // corner.
    image->setPivot(image->imageWidth() / 2.f, image->imageHeight() / 2.f);
    image->setPosition(x, y);
    image->setTouchable(false);
    return image;
}
}  // namespace

// Stores references only; the services and the game must outlive the screen.
LoseLife::LoseLife(const GameAssets& assets, DeviceServices& device, ProfileStore& store,
                   CurrentGameManager& game, AnalyticsHelper& analytics, OutsideServices& outside)
    : assets_(assets),
      device_(device),
      store_(store),
      game_(game),
      analytics_(analytics),
      outside_(outside) {}

LoseLife::~LoseLife() {
    // Null when the page was never built.
    if (stats_) stats_->destroy();
}

void LoseLife::initialize() {
    analytics_.trackPageView(screen_LoseLife);
    analytics_.trackEvent(analytics::category::GamePlay, analytics::action::loseLife,
                          analytics::progressLabel(game_.currentMaxBeats, game_.gameStage));
    // Left with two lives both sounds play together; with one, only the last.
    if (game_.lives >= 2) device_.sounds.play("fail0");
    if (game_.lives >= 1) device_.sounds.play("fail1");
    restoreWindowBackground(device_.window, *this);
}

void LoseLife::build() {
    engine::AssetStore& store = assets_.store();
    const float middle = engine::kStageWidth / 2.f;
    auto logo = std::make_shared<engine::Image>(store.getTexture("logo"));
    logo->setName("logo");
    logo->setSize(board::kLogoWidth, board::kLogoHeight);
    logo->setPosition(middle - board::kLogoWidth / 2.f, board::kLogoTop);
    logo->setTouchable(false);
    addChild(logo);

    auto counter = std::make_shared<engine::TextField>(
        engine::kStageWidth, board::kCounterHeight,
        std::to_string(game_.currentBeat) + "/" + std::to_string(game_.currentMaxBeats),
        assets_.RobotoBoldFont(), board::kCounterFontSize, 0x333333);
    counter->setName("beatCounter");
    counter->setHAlign(engine::HAlign::Center);
    counter->setPosition(0.f, board::kCounterTop);
    addChild(counter);

    addChild(centred(store.getTexture("whoopsText"), "whoopsText", middle, kWhoopsY));
    for (int i = 0; i < 3; ++i) {
        // The index runs 0, 1, 2, so the centres lie 150 left of the middle, on it and 150 right
        // of it.
        hearts_[i] =
            centred(store.getTexture("heartFull"), "lifeHeart", middle + kHeartPitch * (i - 1), kHeartsY);
        hearts_[i]->setName("lifeHeart" + std::to_string(i + 1));
        // Fixes the height at 110 and scales the width to keep the proportions: a 220 by 200
        // picture becomes 121 by 110.
        hearts_[i]->setSize(kHeartSide * hearts_[i]->imageWidth() / hearts_[i]->imageHeight(), kHeartSide);
        hearts_[i]->setPivot(hearts_[i]->imageWidth() / 2.f, hearts_[i]->imageHeight() / 2.f);
        addChild(hearts_[i]);
    }
    // The count before the loss: with 2 lives left, three full hearts show first and the third
    // empties later.
    drawHearts(game_.lives + 1);

    auto line = std::make_shared<engine::TextField>(engine::kStageWidth, 120.f,
                                                    "You lost a life!\nGet ready and try again.",
                                                    assets_.RobotoRegularFont(), 40.f, 0x333333);
    line->setName("loseLifeText");
    line->setHAlign(engine::HAlign::Center);
    line->setPosition(0.f, kLineTop);
    addChild(line);

    // Starts from the old count as well, so that the bar and the hearts change together.
    stats_ = addStatsBar(*this, assets_, outside_, analytics_, game_, store_, game_.lives + 1);

    // The second delay begins when the first ends, so the button appears three seconds after the
    // page is built. Both calls use hearts_ and stats_, which are set by now.
    juggler().delayedCall(
        [this] {
            drawHearts(game_.lives);
            stats_->updateLives(game_.lives);
            juggler().delayedCall([this] { showRetry(); }, kShowRetry);
        },
        kShowNewCount);
}

// Fills hearts from the left: 2 gives full, full, empty. Zero or less empties all three, and 3 or
// more fills them. All three images must exist before the first call.
void LoseLife::drawHearts(int lives) {
    for (int i = 0; i < 3; ++i)
        hearts_[i]->setRegion(assets_.store().getTexture(i < lives ? "heartFull" : "heartEmpty"));
}

// The button is not created until now, so the retry cannot be pressed before the new count has
// been shown.
void LoseLife::showRetry() {
    retryBtn_ = std::make_shared<engine::Button>(assets_.store().getTexture("retryBtn"));
    retryBtn_->setName("retryBtn");
    retryBtn_->setPivot(retryBtn_->width() / 2.f, retryBtn_->height() / 2.f);
    retryBtn_->setPosition(engine::kStageWidth / 2.f, kRetryY);
    retryListening_ = retryBtn_->triggered().connect([this] { retryTriggered(); });
    addChild(retryBtn_);
}

void LoseLife::retryTriggered() {
    // Disconnecting and disabling keep a second press from asking for the board again.
    retryListening_.disconnect();
    retryBtn_->setEnabled(false);
    // Beat and phase are set before the switch, so the game already stands at the start of the
    // watch phase when the board is shown.
    game_.currentBeat = 0;
    game_.setCurrentPhase(CurrentGameManager::gamePhase_playWatch);
    owner().showScreen(screen_GameBoard);
}

}  // namespace veltrino::app
