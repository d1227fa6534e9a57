/*
 * Builds the board and runs what happens on it: captions, phase starts, lit pads and the closing
 * fall. A caption's slide ends in officialStart, which sets up the record, watch or play phase
 * from the game's current phase. While a chain of pads is being made, highlightBeat lights, sounds
 * and counts each one, and clearBeats ends the chain and makes the pads touchable again. Phase,
 * beat count and background style live in the shared CurrentGameManager, so the order of changes
 * to them matters. Power-ups are optional and are tested for before each use.
 */
#include "app/Screens/gameplay/GameBoard.h"

#include <numbers>

#include "app/Screens/gameplay/BoardPowerUps.h"
#include "app/Screens/gameplay/TurnFlowBars.h"
#include "app/core/AppServices.h"
#include "app/core/WindowBackground.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/managers/gameplay/ButtonGlowManager.h"
#include "app/managers/sounds/GameBoardSoundsManager.h"
#include "app/model/CurrentGameManager.h"
#include "app/model/ScreenNames.h"
#include "app/objects/PlayerStatsObject.h"
#include "app/objects/gameplay/BoardEffects.h"
#include "app/objects/gameplay/BoardGeometry.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Random.h"
#include "engine/core/StageViewport.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/ObjectTween.h"
#include "engine/display/TextField.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/NativeWindow.h"
#include "engine/screens/ScreenNavigator.h"

namespace veltrino::app {

using engine::TweenProperty;
using Game = CurrentGameManager;

namespace {
constexpr double kFadeIn = 1.0;
constexpr double kChainGlowFade = 0.5;
constexpr double kBackgroundFade = 0.3;
// Gap between the bottom of the stage and the top edge of a pad that has finished falling.
constexpr float kFallBelowStage = 50.f;

// Puts the pivot at half the size, so that this and later positions refer to the middle of the
// image.
void centre(engine::Image& image, float width, float height, engine::Point at) {
    image.setSize(width, height);
    image.setPivot(width / 2.f, height / 2.f);
    image.setPosition(at.x, at.y);
}
}  // namespace

GameBoard::GameBoard(const GameAssets& assets, DeviceServices& device, ProfileStore& store,
                     CurrentGameManager& game, AnalyticsHelper& analytics, OutsideServices& outside)
    : assets_(assets),
      device_(device),
      store_(store),
      game_(game),
      analytics_(analytics),
      outside_(outside) {}

// Input and timers are stopped first, so that none of them acts on a board that is half taken
// down. The strobe ends before the background is restored, and the glow manager goes while the
// effects and layers it was built on still exist.
GameBoard::~GameBoard() {
    touchListening_.disconnect();
    playbackTimer_.cancel();
    endHold_.cancel();
    device_.window.setKeepAwake(false);
    stopStrobe();
    restoreBackground();
    if (confirmGlow_) juggler().remove(confirmGlow_.get());
    if (stats_) stats_->destroy();
    glowManager_.reset();
}

// Takes ownership. Call it before build, which is where the backdrop and covers are made; a null
// pointer means a board without power-ups.
void GameBoard::usePowerUps(std::unique_ptr<BoardPowerUps> powerUps) { powerUps_ = std::move(powerUps); }

void GameBoard::initialize() {
    analytics_.trackPageView(screen_GameBoard);
    sounds_ = std::make_unique<GameBoardSoundsManager>(
        device_.sounds, store_, device_.timers,
        [&game = game_] { return game.currentPhase == Game::gamePhase_playItemRedemption; });
    device_.window.setKeepAwake(true);
}

// Children are added from back to front, so the order of these blocks decides what covers what.
void GameBoard::build() {
    engine::AssetStore& store = assets_.store();
    if (powerUps_ && game_.playItemInUse == Game::itemBtn_Redemption) powerUps_->buildBackdrop(*this);

    logo_ = std::make_shared<engine::Image>(store.getTexture("logo"));
    logo_->setName("logo");
    logo_->setSize(board::kLogoWidth, board::kLogoHeight);
    logo_->setPosition((engine::kStageWidth - board::kLogoWidth) / 2.f, board::kLogoTop);
    logo_->setTouchable(false);
    addChild(logo_);

    // Remembers the count the board was entered with, since the watch and play phases set the
    // game's own count to zero.
    restartSavedCurrentBeat_ = game_.currentBeat;
    counter_ =
        std::make_shared<engine::TextField>(engine::kStageWidth, board::kCounterHeight, "",
                                            assets_.RobotoBoldFont(), board::kCounterFontSize, 0x333333);
    counter_->setName("beatCounter");
    counter_->setHAlign(engine::HAlign::Center);
    counter_->setVAlign(engine::VAlign::Center);
    counter_->setPosition(0.f, board::kCounterTop);
    counter_->setTouchable(false);
    updateCounter();
    addChild(counter_);

    boardGroup_ = std::make_shared<engine::Sprite>();
    boardGroup_->setName("boardGroup");
    background_ = std::make_shared<engine::Image>(store.getTexture("gameboardBG"));
    background_->setName("gameboardBG");
    centre(*background_, board::kBackgroundSide, board::kBackgroundSide, board::kBackgroundCentre);
    background_->setTouchable(false);
    boardGroup_->addChild(background_);
    // Pads are numbered from 1 but stored from 0: pad 3 uses the texture beat3_1 and sits in
    // pads_[2].
    for (int n = 1; n <= board::kPads; ++n) {
        auto pad = std::make_shared<engine::Image>(store.getTexture("beat" + std::to_string(n) + "_1"));
        pad->setName("beat" + std::to_string(n));
        centre(*pad, board::kPadSide, board::kPadSide, board::padCentre(n));
        pads_[n - 1] = pad;
        boardGroup_->addChild(pad);
    }
    // Runs while the group holds just the background and the pads. The glow layers are added later
    // and so keep their full alpha.
    for (int i = 0; i < static_cast<int>(boardGroup_->numChildren()); ++i) {
        engine::DisplayObject& faded = *boardGroup_->childAt(i);
        faded.setAlpha(0.f);
        engine::tweenObject(juggler(), faded, kFadeIn).to(TweenProperty::Alpha, 1.f);
    }
    addChild(boardGroup_);

    stats_ = addStatsBar(*this, assets_, outside_, analytics_, game_, store_, game_.lives);
    stats_->setTouchable(false);

    effects_ = std::make_unique<BoardEffects>(assets_, device_.random);
    padGlowLayer_ = std::make_shared<engine::Sprite>();
    trailLayer_ = std::make_shared<engine::Sprite>();
    for (const auto& layer : {padGlowLayer_, trailLayer_}) {
        layer->setTouchable(false);
        boardGroup_->addChild(layer);
    }
    glowManager_ = std::make_unique<ButtonGlowManager>(
        store_, ButtonGlowManager::Board{juggler(), *effects_, *padGlowLayer_, *trailLayer_});
    const engine::TextureRegion ring = store.getTextures("buttonGlow").at(0);
    // These rings are made once and reused for each chain. They are not on the stage yet;
    // highlightBeat places and adds them.
    for (int k = 0; k < board::kChainGlows; ++k) {
        auto glow = std::make_shared<engine::Image>(ring);
        glow->setName("chainGlow" + std::to_string(k + 1));
        centre(*glow, board::kChainGlowSide, board::kChainGlowSide, {0.f, 0.f});
        glow->setTouchable(false);
        chainGlows_[k] = glow;
    }

    const bool coveringPowerUp =
        game_.playItemInUse == Game::item_Blackout || game_.playItemInUse == Game::itemBtn_Redemption;
    if (powerUps_ && coveringPowerUp) powerUps_->buildCovers(*this);

    // Only these two phases start by themselves, when their caption has arrived; for another phase
    // build leaves the start to other callers.
    if (game_.currentPhase == Game::gamePhase_playWatch) {
        watchCaption_ = caption("watchText");
        slideIn(watchCaption_, kCaptionSlide).onComplete(bind([this] { officialStart(); }));
    } else if (game_.currentPhase == Game::gamePhase_record) {
        recordCaption_ = caption("recordText");
        slideIn(recordCaption_, kCaptionSlide).onComplete(bind([this] { officialStart(); }));
    }
}

// Starts the current phase from its beginning. Covers are taken away for each phase, and only the
// play phase puts them back.
void GameBoard::officialStart() {
    currentPlayBackIndex_ = 0;
    atLeastHitTheFirstBeat_ = false;
    if (powerUps_) powerUps_->removeCovers();
    switch (game_.currentPhase) {
        case Game::gamePhase_record:
            if (!game_.newGame) {
                removeCaption(playCaption_);
                // Coming from the stage announcement, the caption that build slid in stays.
                // Otherwise it is replaced by a fresh one that takes half the time.
                if (!game_.justCameBackFromAdvanceStage) {
                    removeCaption(recordCaption_);
                    recordCaption_ = caption("recordText");
                    slideIn(recordCaption_, kCaptionSlide / 2);
                }
            }
            addRecordButtons();
            // Cleared only after the test above has used it, so that the next recording gets its
            // caption again.
            if (!game_.newGame) game_.justCameBackFromAdvanceStage = false;
            setupRecordItems();
            startRecordBeat();
            listenForTouches();
            break;
        case Game::gamePhase_playWatch:
            game_.currentBeat = 0;
            updateCounter();
            watchTheBeatsData();
            break;
        case Game::gamePhase_play:
            game_.currentBeat = 0;
            removeCaption(watchCaption_);
            if (skipBtn_) skipBtn_->removeFromParent();
            updateCounter();
            // Covers and background are both set for the record at index 1. If there is no such
            // record, recordAt gives null and the plain background is restored.
            if (powerUps_) powerUps_->placeCovers(1);
            applyBackgroundOf(recordAt(1));
            listenForTouches();
            break;
        default:
            break;
    }
}

// Clears away the watching widgets and starts the phase at once, without waiting for the caption.
// It does not set the phase itself, so the caller must have done that.
void GameBoard::setupPlayPhase() {
    if (skipBtn_) skipBtn_->removeFromParent();
    removeCaption(playCaption_);
    removeCaption(watchCaption_);
    // Stays false until the delayed caption begins to move; up to then highlightBeat leaves the
    // rewind button in place.
    finishedPlayBack_ = false;
    playCaption_ = caption("playText");
    slideIn(playCaption_, kCaptionSlide / 2).delay(kCaptionSlide / 2).onStart([this] {
        finishedPlayBack_ = true;
    });
    officialStart();
}

void GameBoard::highlightBeat(engine::Image& pad) {
    // A beat counts while there is room for it: with a maximum of 12, counts 0 to 11 let one more
    // in and 12 does not. The redemption challenge lights pads even when nothing is counted.
    const bool counting = !currentlyLosingLife_ && game_.currentBeat < game_.currentMaxBeats &&
                          game_.currentPhase != Game::gamePhase_endingRedemption;
    const bool challenge = game_.currentPhase == Game::gamePhase_playItemRedemption;
    if (!counting && !challenge) return;
    const int n = returnBeatNo(&pad);
    // Null while recording, so the glow style and sound in force are kept; when watching or
    // playing, the record supplies them.
    const BeatRecord* record = watchingOrReplaying() ? recordAt(currentPlayBackIndex_) : nullptr;

    ++beatNo_;
    // A pad can be hit once per chain; clearBeats makes it touchable again.
    pad.setTouchable(false);
    if (counting) {
        if (rewindBtn_ && rewindBtn_->parent() && finishedPlayBack_) rewindBtn_->removeFromParent();
        if (record && !alreadyAtMaxSlide_ && record->glowStyle)
            glowManager_->setBeatGlowStyle(*record->glowStyle);
    }
    const engine::Point at = board::padCentre(n);
    if (beatNo_ <= board::kChainGlows) {
        const int k = beatNo_ - 1;
        engine::Image& glow = *chainGlows_[k];
        // The ring may still be fading from the previous chain. Removing the tween also drops its
        // end callback, so the fading flag has to be reset by hand.
        juggler().removeTweens(&glow);
        chainGlowFading_[k] = false;
        glow.setAlpha(1.f);
        glow.setPosition(at.x, at.y);
        addChild(chainGlows_[k]);
        glowManager_->spawn(at.x, at.y);
        if (beatNo_ == 1) {
            glowManager_->startSlide(at.x, at.y);
            // A trail needs two points, so it starts hidden at the first pad and is shown from the
            // second on.
            glowManager_->slidePex()->setAlpha(0.f);
        } else {
            glowManager_->setToSlideColors();
            glowManager_->updateSlideTargetLoc(at.x, at.y);
            glowManager_->slidePex()->setAlpha(1.f);
        }
    } else {
        glowManager_->stopSlideGlow();
        // With the rings used up the trail stops, and the return below skips both the sound and
        // the count.
        alreadyAtMaxSlide_ = true;
    }
    if (alreadyAtMaxSlide_) return;
    if (!counting) {
        sounds_->playBeatSound(n, 250);
        return;
    }
    if (record && record->soundName) sounds_->setBeatSoundName(*record->soundName);
    sounds_->playBeatSound(n);
    ++game_.currentBeat;
    updateCounter();
}

void GameBoard::clearBeats() {
    const int phase = game_.currentPhase;
    const bool challenge = phase == Game::gamePhase_playItemRedemption;
    // While recording, the strobe keeps running between chains. In the challenge it is stopped,
    // but the window background is left alone.
    if (powerUps_ && powerUps_->strobeRunning() && phase != Game::gamePhase_record) {
        powerUps_->stopStrobe();
        game_.itemBgStyle = std::string(Game::item_NOTHING);
        if (!challenge) restoreBackground();
    }
    if (phase != Game::gamePhase_record && !challenge && phase != Game::gamePhase_endingRedemption)
        restoreBackground();
    // While a life is being lost the sound is left to play on, except in the challenge.
    if (!currentlyLosingLife_ || challenge) sounds_->stopBeatSound();
    glowManager_->destoryAllButtonGlows();
    // The next pad becomes the first of a new chain and uses the first ring again.
    beatNo_ = 0;
    for (int k = 0; k < board::kChainGlows; ++k) {
        engine::Image& glow = *chainGlows_[k];
        // Skips rings that are off the stage or already fading, so a second call does not start
        // their fade afresh.
        if (glow.parent() == nullptr || chainGlowFading_[k]) continue;
        chainGlowFading_[k] = true;
        engine::tweenObject(juggler(), glow, kChainGlowFade)
            .to(TweenProperty::Alpha, 0.f)
            ->onComplete([this, k] {
                chainGlowFading_[k] = false;
                chainGlows_[k]->removeFromParent();
            });
    }
    for (const auto& pad : pads_) pad->setTouchable(true);
    touchPoint_.reset();
}

// Drops the pads off the stage and then shows the named screen. The last pad takes a fixed second
// and triggers the change; the others take random times, so the change does not wait for them.
void GameBoard::makeTheBeatsFall(std::string_view goToWhatScreen) {
    if (powerUps_) powerUps_->removeCovers();
    engine::tweenObject(juggler(), *background_, kBackgroundFade).to(TweenProperty::Alpha, 0.f);
    // Pads are placed by their middle, so half a pad is added to bring the top edge below the
    // stage as well.
    const float landing = engine::kStageHeight + kFallBelowStage + board::kPadSide / 2.f;
    for (int n = 1; n < board::kPads; ++n) {
        const double seconds = device_.random.range(1, 3);
        engine::tweenObject(juggler(), *pads_[n - 1], seconds, engine::Transition::EaseInOutBack)
            .to(TweenProperty::Y, landing);
    }
    engine::tweenObject(juggler(), *pads_[board::kPads - 1], 1.0, engine::Transition::EaseInOutBack)
        .to(TweenProperty::Y, landing)
        ->onComplete([this, next = std::string(goToWhatScreen)] { owner().showScreen(next); });
}

// The style is stored before the strobe starts, so that it is already in place for it. A null
// record, or one without a style, ends the strobe before the plain background returns.
void GameBoard::applyBackgroundOf(const BeatRecord* record) {
    if (record && record->bgStyle) {
        game_.itemBgStyle = *record->bgStyle;
        if (powerUps_) powerUps_->startStrobe();
        return;
    }
    game_.itemBgStyle = std::string(Game::item_NOTHING);
    stopStrobe();
    restoreBackground();
}

void GameBoard::stopStrobe() {
    if (powerUps_ && powerUps_->strobeRunning()) powerUps_->stopStrobe();
}

void GameBoard::restoreBackground() { restoreWindowBackground(device_.window, *this); }

// Gives null for missing data, a negative index or one past the end. The pointer leads into the
// game's own sequence, so do not keep it across a change to that.
const BeatRecord* GameBoard::recordAt(int index) const {
    if (!game_.beatsData || index < 0 || index >= static_cast<int>(game_.beatsData->size())) return nullptr;
    return &(*game_.beatsData)[index];
}

bool GameBoard::watchingOrReplaying() const {
    return game_.currentPhase == Game::gamePhase_playWatch || game_.currentPhase == Game::gamePhase_play;
}

// Numbers start at 1, which leaves 0 free to mean that the object is not a pad.
int GameBoard::returnBeatNo(const engine::DisplayObject* pad) const {
    for (int i = 0; i < board::kPads; ++i) {
        if (pads_[i].get() == pad) return i + 1;
    }
    return 0;
}

// A number outside the range gives the first pad, so the reference is valid once build has filled
// the array; 0 from returnBeatNo ends up there too.
engine::Image& GameBoard::returnBeatImage(int n) const {
    return *pads_[n >= 1 && n <= board::kPads ? n - 1 : 0];
}

// The picture waits just beyond the right edge, its left side touching the stage. It is not added
// to the screen here; slideIn does that.
std::shared_ptr<engine::Image> GameBoard::caption(const char* name) const {
    const engine::TextureRegion& picture = assets_.store().getTexture(name);
    auto image = std::make_shared<engine::Image>(picture);
    image->setName(name);
    image->setPivot(image->imageWidth() / 2.f, image->imageHeight() / 2.f);
    image->setPosition(engine::kStageWidth + image->imageWidth() / 2.f, board::kCaptionY);
    image->setTouchable(false);
    return image;
}

// Returns the tween so that callers can add a delay or a callback, as setupPlayPhase does.
engine::Tween& GameBoard::slideIn(const std::shared_ptr<engine::Image>& caption, double seconds) {
    addChild(caption);
    return *engine::tweenObject(juggler(), *caption, seconds)
                .to(TweenProperty::X, engine::kStageWidth / 2.f)
                .tween();
}

// Stops the movement before letting the picture go, and empties the caller's pointer, so calling
// it again does nothing.
void GameBoard::removeCaption(std::shared_ptr<engine::Image>& caption) {
    if (!caption) return;
    juggler().removeTweens(caption.get());
    caption->removeFromParent();
    caption.reset();
}

void GameBoard::updateCounter() {
    if (counter_)
        counter_->setText(std::to_string(game_.currentBeat) + "/" + std::to_string(game_.currentMaxBeats));
}

// Names the button after its picture and centres it above the given pad; adding it to the screen
// is left to the caller.
std::shared_ptr<engine::Button> GameBoard::controlButton(const char* picture, int besidePad) const {
    auto button = std::make_shared<engine::Button>(assets_.store().getTexture(picture));
    button->setName(picture);
    const engine::Point pad = board::padCentre(besidePad);
    button->setPivot(board::kControlSide / 2.f, board::kControlSide / 2.f);
    button->setPosition(pad.x, pad.y - board::kControlAbovePad);
    return button;
}

}  // namespace veltrino::app
