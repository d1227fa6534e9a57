/*
 * Lets the player pick power-ups for a turn, pay for them and go on to the board. build() lays out
 * two rows of buttons; a press goes through pressPowerUp() into choice_, which then decides the
 * sparkles and the cost shown on the start button. startTriggered() may first offer a heart, then
 * has counter_ take the coins, and startTurn() opens the board once that is done. goBack() is the
 * other way out, and leaving_ keeps it from running during a payment or a second time.
 */
#include "app/Screens/gameplay/Prepare.h"
#include "app/Screens/gameplay/TurnFlowBars.h"

#include "app/Screens/LobbyWidgets.h"
#include "app/Screens/gameplay/ScoreBoard.h"
#include "app/core/RootClass.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/analytics/AnalyticsVocabulary.h"
#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/TimeoutHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/managers/gameplay/ButtonGlowManager.h"
#include "app/managers/sounds/GameBoardSoundsManager.h"
#include "app/model/CurrentGameManager.h"
#include "app/model/RandomOpponent.h"
#include "app/objects/CoinBurst.h"
#include "app/objects/CoinsDisplayObject.h"
#include "app/objects/PlayerStatsObject.h"
#include "app/platform/AlertDialogs.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/StageViewport.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/screens/ScreenNavigator.h"

#include <string>

namespace veltrino::app {

namespace {

using Game = CurrentGameManager;

constexpr float kMiddleX = engine::kStageWidth / 2.f;
constexpr float kScoreBoardX = 330.f, kScoreBoardY = 140.f;
constexpr float kHelpX = 625.f;
constexpr float kPlayHeaderY = 300.f, kPlayRowY = 380.f;
constexpr float kRecordHeaderY = 575.f, kRecordRowY = 655.f;
constexpr float kStartY = 885.f;
constexpr float kRowPitch = 200.f;
constexpr float kInertAlpha = 0.05f;
constexpr double kBurstSeconds = 0.05;
// Pause in seconds between closing the random-game message and showing the first-time lesson.
constexpr double kLessonDelay = 1.0;
constexpr float kTimeoutY = 1000.f;

// Where the start button shows the cost: its right-hand part.
engine::Point costSpot(const engine::Button& start) {
    // A start button at x 100, y 800, 300 wide and 100 high gives the point (340, 850).
    return {start.x() + start.width() * 0.8f, start.y() + start.height() / 2.f};
}

}  // namespace

const char* const Prepare::randomGameTitle = "Random opponent game";
const char* const Prepare::randomGameMessage =
    "You're now in a game against a random person just like yourself. They're waiting for you to make "
    "your move!";
const char* const Prepare::lessonTitle = "Hello first time player!";
const char* const Prepare::lessonMessage =
    "Tap a beat, then press the <b>check</b> button when you're done, or the <b>undo</b> button to "
    "record it again.<br/><br/>"
    "Your opponent has to watch your beat and play it back, then add their own.<br/><br/>"
    "The song grows longer and harder as you take turns.<br/><br/>"
    "Each stage lets you record more new beats per turn, and sliding beats begin in stage 2.<br/><br/>"
    "The first player to fail three times in a row loses, so pick power-ups that restore lives "
    "<b>before</b> you press start.<br/><br/>Good luck!";
const char* const Prepare::heartOfferMessage =
    "You should use a heart item to restore a life before your turn starts!";
const char* const Prepare::livesFullTitle = "Lives full";
const char* const Prepare::livesFullMessage = "You already have 3 lives! You can't have more than 3.";
const char* const Prepare::playNextTurnText = "Play powerups available next turn.";

Prepare::Prepare(const GameAssets& assets, const GameServiceAccess& gameService, const DeviceServices& device,
                 ProfileStore& store, const OutsideServices& outside, CurrentGameManager& game,
                 AnalyticsHelper& analytics, AdsPurchasesHelper& coins)
    : assets_(assets),
      gameService_(gameService),
      device_(device),
      store_(store),
      outside_(outside),
      game_(game),
      analytics_(analytics),
      coins_(coins),
      selectedItem_(particleEffect(assets, assets.selectedItemPexXML(), "selectedItemPex", device.random)) {}

Prepare::~Prepare() {
    // Any of these can still be null: goBack() makes timeout_ only when it cancels a random game,
    // and build() makes the other two.
    if (timeout_) timeout_->destroy();
    if (stats_) stats_->destroy();
    if (counter_) counter_->destory();
}

void Prepare::initialize() {
    analytics_.trackPageView(screen_Prepare);
    // A style chosen for an earlier turn does not carry over.
    GameBoardSoundsManager(device_.sounds, store_, device_.timers, [] {
        return false;
    }).setBeatSoundName(GameBoardSoundsManager::VeltrinoSound_8Bit);
    ButtonGlowManager(store_).setBeatGlowStyle(ButtonGlowManager::VeltrinoGlowStyle_normal);
    // The game object is passed in and outlives this screen, so power-ups left in it by an earlier
    // turn have to be cleared here.
    clearPowerUps(game_);
}

void Prepare::build() {
    backBtn_ = lobby::addButton(*this, assets_, "logoBackBtn", 130.f, 20.f);
    connections_.emplace_back(backBtn_->triggered().connect([this] { goBack(); }));
    buildScoreBoard();
    buildRow(true, kPlayHeaderY, kPlayRowY);
    buildRow(false, kRecordHeaderY, kRecordRowY);
    // The first call finds no start button yet and creates it enabled; later calls replace it.
    setStartButton();
    // The bar gets the lives as they stand now. A heart chosen on this screen is added to it only
    // in startTurn().
    stats_ = addStatsBar(*this, assets_, outside_, analytics_, game_, store_, game_.lives);
    counter_ =
        addCoinCounter(*this, {assets_, device_, store_, gameService_, outside_.dialogs, coins_, juggler()},
                       screen_Prepare, CoinsDisplayObject::coinsDisplayObjectState_AsBtn);
    greet();
}

void Prepare::buildScoreBoard() {
    addScoreBoard(*this, assets_, game_.currentMaxBeats, game_.gameStage, kScoreBoardX, kScoreBoardY);
    auto help = lobby::addButton(*this, assets_, "itemHelpBtn", kHelpX, kScoreBoardY + 15.f);
    connections_.emplace_back(
        help->triggered().connect([this] { owner().showScreen(RootClass::screen_HelpScreen); }));
}

void Prepare::buildRow(bool playRow, float headerY, float buttonsY) {
    lobby::addPicture(*this, assets_, playRow ? "playHeader" : "recordHeader", kMiddleX, headerY);
    // Play power-ups help a replay, and a new game's first turn has none.
    const bool inert = playRow && game_.newGame;
    // x starts one pitch left of the middle and advances only for buttons of this row, so a row's
    // first three land at -200, 0 and +200 from the middle, however the two rows are mixed in
    // powerUps.
    float x = kMiddleX - kRowPitch;
    for (std::size_t i = 0; i < powerUps.size(); ++i) {
        if (powerUps[i].playRow != playRow) continue;
        auto button = lobby::addButton(*this, assets_, powerUps[i].button, x, buttonsY);
        x += kRowPitch;
        // Stored under the power-up's index in powerUps, not its place in the row, because
        // highlight() looks it up that way. The two buildRow() calls together fill every slot,
        // inert buttons included, and startTriggered() relies on that when it loops without a null
        // check.
        powerUpBtns_[i] = button;
        // An inert button is still shown, almost transparent, but gets no connection, so it can
        // never reach pressPowerUp().
        if (inert) {
            button->setAlpha(kInertAlpha);
            button->setEnabled(false);
            continue;
        }
        connections_.emplace_back(
            button->triggered().connect([this, id = powerUps[i].id] { pressPowerUp(id); }));
    }
    if (inert) lobby::addLabel(*this, assets_, "playNextTurnText", playNextTurnText, buttonsY + 70.f);
}

void Prepare::greet() {
    // The opponent is tested for null before the name is read, and find() accepts the
    // random-opponent name anywhere within the username.
    const bool joinedNewRandomGame =
        game_.newGame && game_.opponentData &&
        game_.opponentData->username.find(randomOpponentName) != std::string::npos;
    if (joinedNewRandomGame) {
        outside_.dialogs.alert(randomGameMessage, randomGameTitle, {"OK"}, true, bind([this](int /*button*/) {
                                   // The lesson must not cover this message, so it waits until the
                                   // message is closed and one more second has passed. The flag is
                                   // read when the delay ends, not when greet() ran.
                                   juggler().delayedCall(
                                       [this] {
                                           if (!store_.isSet(profile_keys::firstTimeEver)) showLesson();
                                       },
                                       kLessonDelay);
                               }));
    } else if (!store_.isSet(profile_keys::firstTimeEver)) {
        showLesson();
    }
}

// Once per installation: the flag is written before the lesson shows.
void Prepare::showLesson() {
    store_.set(profile_keys::firstTimeEver, true);
    lobby::showOk(outside_.dialogs, lessonMessage, lessonTitle);
}

void Prepare::pressPowerUp(PowerUp powerUp) {
    // choice_ decides whether a press selects, deselects or is refused. A refused heart returns
    // early, so the sparkles and the cost stay as they were.
    const PowerUpChoice::Press outcome = choice_.press(powerUp, game_.lives);
    if (outcome == PowerUpChoice::Press::LivesFull) {
        device_.sounds.play("itemSelect");
        lobby::showOk(outside_.dialogs, livesFullMessage, livesFullTitle);
        return;
    }
    device_.sounds.play(outcome == PowerUpChoice::Press::Chosen ? "itemSelect" : "itemDeselect");
    highlight(powerUp, outcome == PowerUpChoice::Press::Chosen);
    setStartButton();
}

// The row's sparkles move under its choice, or stop when the row has none.
void Prepare::highlight(PowerUp powerUp, bool on) {
    // Slot 0 belongs to the play row and slot 1 to the record row, so a choice in one row leaves
    // the other row's sparkles alone.
    auto& sparkles = highlights_[infoOf(powerUp).playRow ? 0 : 1];
    // The old emitter goes first even when a new one follows, which keeps each row to one emitter.
    // It has to leave both the display list and the juggler, since it was added to both.
    if (sparkles) {
        sparkles->stop();
        sparkles->removeFromParent();
        juggler().remove(sparkles.get());
        sparkles.reset();
    }
    if (!on) return;
    // infoOf() must return a reference into powerUps itself: subtracting the array's start turns
    // its address into an index, and a reference to a copy would give a meaningless one.
    const auto index = static_cast<std::size_t>(&infoOf(powerUp) - powerUps.data());
    const engine::Button& button = *powerUpBtns_[index];
    sparkles = selectedItem_.make();
    sparkles->setEmitterPosition(button.x() + button.width() / 2.f, button.y() + button.height() * 0.37f);
    // Inserting at the button's own index pushes the button one place up, so the sparkles are
    // drawn behind it.
    addChildAt(sparkles, childIndex(button));
    juggler().add(sparkles);
    sparkles->start();
}

// The start button shows the turn's cost; a burst of coins marks each change.
void Prepare::setStartButton() {
    // A rebuilt button keeps the enabled state of the one it replaces. When the heart offer
    // rebuilds it during startTriggered(), it therefore stays disabled and cannot be pressed
    // twice.
    const bool enabled = !startBtn_ || startBtn_->enabled();
    if (startBtn_) startBtn_->removeFromParent();
    // The cost is part of the texture name: a cost of 2 loads "startBtn2", so each cost that
    // choice_ can give needs its own picture.
    startBtn_ =
        lobby::addButton(*this, assets_, "startBtn" + std::to_string(choice_.cost()), kMiddleX, kStartY);
    startBtn_->setEnabled(enabled);
    // Held apart from connections_ because assigning here drops the connection to the replaced
    // button, while the list would keep growing with each change.
    startListening_ = startBtn_->triggered().connect([this] { startTriggered(); });

    burstCoins(assets_, juggler(), device_.random, *this, costSpot(*startBtn_), kBurstSeconds);
}

void Prepare::startTriggered() {
    // From here on the choice is fixed: neither a second start nor a change of power-up can come
    // in while a dialog or the payment is open.
    startBtn_->setEnabled(false);
    for (const auto& button : powerUpBtns_) button->setEnabled(false);

    // The offer is made with one or two lives left and nothing chosen. With 2 lives and any
    // power-up selected, the turn goes straight on to payment.
    const bool lowOnLives = game_.lives == 2 || game_.lives == 1;
    if (lowOnLives && choice_.empty() && !heartOffered_) {
        // Set before the dialog opens, because both answers call startTriggered() again and would
        // otherwise meet the same offer.
        heartOffered_ = true;
        const std::string title = game_.lives == 2 ? "Only 2 lives left!" : "Only 1 life left!";
        outside_.dialogs.alert(heartOfferMessage, title, {"No thanks.", "Use heart!"}, true,
                               bind([this](int button) {
                                   // Button 1 is the second label, "Use heart!". The heart goes
                                   // through the same steps as a press on its button, so the
                                   // sparkles and the cost are up to date before payment.
                                   if (button == 1) {
                                       choice_.press(PowerUp::Heart, game_.lives);
                                       highlight(PowerUp::Heart, true);
                                       setStartButton();
                                   }
                                   startTriggered();
                               }));
        return;
    }
    // Exhibition mode skips the payment and starts the turn at once.
    if (RootClass::exhibitionMode) {
        startTurn();
        return;
    }
    // The counter calls back once the whole cost is paid; when the coins do not suffice it opens
    // the coins screen. Either way this screen is left, and leaving it first would drop a turn
    // already paid for. A wallet out of reach takes nothing: the player may start again or leave.
    leaving_ = true;
    // The back key reaches goBack() without this button, so leaving_ is needed as well as the
    // disabled button.
    backBtn_->setEnabled(false);
    // Worked out only now, because accepting the heart offer replaces the start button.
    const engine::Point target = costSpot(*startBtn_);
    counter_->takeCoin(target.x, target.y, bind([this] { startTurn(); }), choice_.extraCoins(), bind([this] {
                           // Nothing was taken, so the exit opens again: with leaving_ still set,
                           // goBack() would return at once.
                           leaving_ = false;
                           backBtn_->setEnabled(true);
                           startBtn_->setEnabled(true);
                       }));
}

void Prepare::startTurn() {
    // The app:: prefix is needed, since a plain startTurn inside the class means this member
    // function, which takes no arguments. One event is tracked for each label returned.
    for (const std::string_view label : app::startTurn(game_, choice_))
        analytics_.trackEvent(analytics::category::GamePlay, analytics::action::useItem, label);
    if (choice_.play() == PowerUp::Heart) {
        // The board opens from the callback of addHeart(), so the heart reaches the stats bar
        // before the screen changes.
        stats_->addHeart(bind([this] { owner().showScreen(screen_GameBoard); }));
    } else {
        owner().showScreen(screen_GameBoard);
    }
}

// Returns true even when goBack() does nothing because leaving_ is already set.
bool Prepare::onBackKey() {
    goBack();
    return true;
}

void Prepare::goBack() {
    // Ignores a second press and any press made while coins are being taken.
    if (leaving_) return;
    leaving_ = true;
    backBtn_->setEnabled(false);
    startBtn_->setEnabled(false);
    // With nothing to give back, the screen can change at once; otherwise it changes only when the
    // server has replied.
    if (!game_.resetRandomGameIfTheyGoBack) {
        owner().showScreen(screen_IndexScreen);
        return;
    }
    // The game just joined goes back to the queue of open random games.
    cancelling_ = outside_.dialogs.requestToast("Canceling random game...");
    timeout_ = gameService_.timeoutHelper(assets_.store().getTexture("connectionErrorBtn"));
    addChild(timeout_);
    // The timer's callback sends the request again. It starts before the first request, so
    // timeout_ already exists when a reply cancels it.
    timeout_->start(static_cast<int>(kMiddleX), static_cast<int>(kTimeoutY),
                    bind([this] { sendCancelRandomGame(); }));
    sendCancelRandomGame();
}

void Prepare::sendCancelRandomGame() {
    // Each attempt gets a client of its own, kept in the list, so a retry does not destroy the
    // client of a request still waiting for its reply.
    clients_.push_back(gameService_.databaseHelper());
    clients_.back()->cancelRandomGame(bind([this](const amf::Value& /*reply*/) {
                                          // The timer stops first so that it cannot send another
                                          // request once the game has been cancelled.
                                          timeout_->cancel();
                                          cancelling_.end();
                                          owner().showScreen(screen_IndexScreen);
                                      }),
                                      game_.id);
}

}  // namespace veltrino::app
