/*
 * Shows the stage the game has just entered, hands out the bonus coin and leads on to the next
 * screen. Building applies the pending stage change and draws the page from the resulting stage
 * number. The coin and the continue button wait until the slide-in has ended, and continuing then
 * chooses between the board and the prepare screen by the game's phase. The CurrentGameManager
 * carries the result: stage, phase and beat count are changed here and read by the screen that
 * follows.
 */
#include "app/Screens/gameplay/AdvanceStage.h"
#include "app/Screens/gameplay/TurnFlowBars.h"

#include "app/Screens/LobbyWidgets.h"
#include "app/core/RootClass.h"
#include "app/core/WindowBackground.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/analytics/AnalyticsVocabulary.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/model/CurrentGameManager.h"
#include "app/objects/CoinsDisplayObject.h"
#include "app/objects/PlayerStatsObject.h"
#include "engine/core/StageViewport.h"
#include "engine/screens/ScreenNavigator.h"

#include <array>

namespace veltrino::app {

namespace {

constexpr float kMiddleX = engine::kStageWidth / 2.f;

struct Announcement {
    const char* digit;
    const char* firstLine;
    const char* secondLine;
};

// Ordered by stage, since the lookup uses the position: stage 3 reads index 2, the entry with
// hugeText3. An added stage goes at the end, and the range check follows the array's size.
constexpr std::array<Announcement, 4> kAnnouncements{{
    {"hugeText1", "Record 1 new beat per turn", "Stage 2 begins at 10 beats."},
    {"hugeText2", "Now record 2 new beats per turn", "Stage 3 begins at 20 beats."},
    {"hugeText3", "Now record 3 new beats per turn", "Stage 4 begins at 30 beats."},
    {"hugeText4", "Now record 4 new beats per turn", "Good luck."},
}};

// Any other stage number shows no digit and empty lines.
const Announcement* announcementFor(int stage) {
    if (stage < 1 || stage > static_cast<int>(kAnnouncements.size())) return nullptr;
    return &kAnnouncements[static_cast<std::size_t>(stage - 1)];
}

}  // namespace

AdvanceStage::AdvanceStage(const GameAssets& assets, const GameServiceAccess& gameService,
                           const DeviceServices& device, ProfileStore& store, const OutsideServices& outside,
                           CurrentGameManager& game, AnalyticsHelper& analytics, AdsPurchasesHelper& coins)
    : assets_(assets),
      gameService_(gameService),
      device_(device),
      store_(store),
      outside_(outside),
      game_(game),
      analytics_(analytics),
      coins_(coins) {}

AdvanceStage::~AdvanceStage() {
    // Either object may be missing if the screen goes away before it was built, so both are
    // tested. The counter's method really is spelled destory.
    if (stats_) stats_->destroy();
    if (counter_) counter_->destory();
}

void AdvanceStage::initialize() {
    analytics_.trackPageView(RootClass::screen_AdvanceStage);
    restoreWindowBackground(device_.window, *this);
}

void AdvanceStage::build() {
    // Must come first: the announcement, the stats bar and the analytics label below all use the
    // game as it stands after the change.
    game_.applyStageChange();
    const Announcement* shown = announcementFor(game_.gameStage);

    counter_ =
        addCoinCounter(*this, {assets_, device_, store_, gameService_, outside_.dialogs, coins_, juggler()},
                       screen_AdvanceStage, CoinsDisplayObject::coinsDisplayObjectState_AsBonusDisplay);
    // The "+1" of the stage's coin is shown under the counter: the logo stays clear of both.
    lobby::addLogoBesideCounter(*this, assets_, counter_->bounds(this).x, 40.f, 1.f);
    lobby::addLabel(*this, assets_, "stageText", "Stage", 250.f, 70.f, true);
    // The digit is left out when there is no entry, while the two labels are still added with
    // empty text.
    if (shown != nullptr) lobby::addPicture(*this, assets_, shown->digit, kMiddleX, 360.f);
    lobby::addLabel(*this, assets_, "firstLineText", shown != nullptr ? shown->firstLine : "", 660.f);
    lobby::addLabel(*this, assets_, "secondLineText", shown != nullptr ? shown->secondLine : "", 730.f,
                    lobby::smallSize);
    stats_ = addStatsBar(*this, assets_, outside_, analytics_, game_, store_, game_.lives);
    analytics_.trackEvent(analytics::category::GamePlay, analytics::action::enterStage,
                          analytics::stageLabel(game_.gameStage));
}

void AdvanceStage::onSlideInEnded() {
    // The button is added only now, so the player cannot leave before the coin has been dealt with
    // below.
    continueBtn_ = lobby::addButton(*this, assets_, "continueBtn", kMiddleX, 880.f);
    connections_.emplace_back(continueBtn_->triggered().connect([this] { continueTriggered(); }));

    // The flag is read before it is set further down; the other way round no coin would be given.
    // With the flag unset, stage 2 gives a coin and stage 1 gives none. Exhibition mode gives none
    // either, yet the flag is still written.
    const std::string seen = profile_keys::stageAdvanceSeen(game_.id, game_.lastGameStageAdvanceSeen);
    if (!RootClass::exhibitionMode && game_.gameStage > 1 && !store_.isSet(seen))
        counter_->addCoin({CoinReward::Kind::StageAdvance, game_.id, game_.gameStage});
    // Written for every stage, stage 1 included, so the coin is given once per game and stage.
    store_.set(seen, true);
    // The board copies this count when it is built and shows it in its counter, so it has to be
    // zero before the player moves on.
    game_.currentBeat = 0;
}

void AdvanceStage::continueTriggered() {
    // Stops a second tap from running the phase change and the screen change again.
    continueBtn_->setEnabled(false);
    if (game_.currentPhase == CurrentGameManager::gamePhase_playSuccess) {
        // The stage was reached on this device's board: record its first beats at once, paid already.
        game_.setCurrentPhase(CurrentGameManager::gamePhase_record);
        // Tells the board's officialStart to keep the record caption that is already there instead
        // of sliding in a new one; the board then clears the flag. The phase is set before the
        // screen is shown because the board's build picks its caption from it.
        game_.justCameBackFromAdvanceStage = true;
        owner().showScreen(RootClass::screen_GameBoard);
    } else {
        owner().showScreen(RootClass::screen_Prepare);
    }
}

}  // namespace veltrino::app
