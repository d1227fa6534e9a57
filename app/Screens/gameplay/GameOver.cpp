/*
 * Sends the end of a game to the server and runs the page around that request. initialize()
 * settles the player's role and sends at once, so the reply may come before or after build().
 * resultCallback() notes a success in done_, and whichever of the two runs second calls
 * showDone(), which needs the counter, timeout and label that build() makes. A random search for
 * the next game follows the same pattern of request, timeout and retry. leaving_ closes the page
 * to late answers and repeated back presses.
 */
#include "app/Screens/gameplay/GameOver.h"
#include "app/Screens/gameplay/TurnFlowBars.h"

#include "app/Screens/LobbyWidgets.h"
#include "app/Screens/gameplay/ScoreBoard.h"
#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "app/core/WindowBackground.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/analytics/AnalyticsVocabulary.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/RandomSearchAnswer.h"
#include "app/helpers/service/TimeoutHelper.h"
#include "app/helpers/service/TurnRequest.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/model/CurrentGameManager.h"
#include "app/model/GameEntry.h"
#include "app/model/RandomOpponent.h"
#include "app/objects/CoinsDisplayObject.h"
#include "app/objects/PlayerStatsObject.h"
#include "app/platform/AlertDialogs.h"
#include "app/platform/FacebookService.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/StageViewport.h"
#include "engine/screens/ScreenNavigator.h"
#include "protocol/amf/Reading.h"

namespace veltrino::app {

namespace {

// Positions on the stage. kBottom is shared by the timeout helper and the play again button, which
// takes the place once the result is stored.
constexpr float kMiddleX = engine::kStageWidth / 2.f;
constexpr float kScoreBoardY = 120.f;
constexpr float kMessageY = 300.f;
constexpr float kPictureY = 450.f;
constexpr float kShareY = 640.f;
constexpr float kLabelY = 800.f;
constexpr float kBottom = 900.f;

// A game without opponent data counts as not random, so play again then takes the rematch path.
bool randomGame(const CurrentGameManager& game) {
    return game.opponentData && isRandomGame(*game.opponentData);
}

}  // namespace

const char* const GameOver::waitTitle = "Submitting turn";
const char* const GameOver::waitMessage =
    "Please wait until your turn is submitted before you leave this view.";
const char* const GameOver::searchingText = "Searching for random opponent...\nPlease wait.";

// Keeps references to everything passed in, so all of it must outlive the screen.
GameOver::GameOver(const GameAssets& assets, const GameServiceAccess& gameService,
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

GameOver::~GameOver() {
    // Each of these may be null: the result timeout, stats and counter come with build(), the
    // search timeout with a random search.
    for (const auto& timeout : {resultTimeout_, searchTimeout_}) {
        if (timeout) timeout->destroy();
    }
    if (stats_) stats_->destroy();
    if (counter_) counter_->destory();
}

void GameOver::initialize() {
    // Must be read before sendResult(), whose success clears claimingPrize, and before build(),
    // which picks its texts by it.
    winner_ = game_.claimingPrize;
    analytics_.trackPageView(screen_GameOver);
    restoreWindowBackground(device_.window, *this);
    if (!winner_) {
        device_.sounds.play("fail2");
        analytics_.trackEvent(analytics::category::GamePlay, analytics::action::gameOver,
                              RootClass::exhibitionMode
                                  ? analytics::exhibitionProgressLabel(game_.currentMaxBeats, game_.gameStage)
                                  : analytics::progressLabel(game_.currentMaxBeats, game_.gameStage));
    }
    // Sent without waiting for the page; build() starts the timeout that covers this first
    // attempt.
    sendResult();
}

void GameOver::build() {
    // Made on every page, as both the prize coin and the share coin are added through it.
    counter_ =
        addCoinCounter(*this, {assets_, device_, store_, gameService_, outside_.dialogs, coins_, juggler()},
                       screen_GameOver, CoinsDisplayObject::coinsDisplayObjectState_AsBonusDisplay);
    backBtn_ = lobby::addButton(*this, assets_, "logoBackBtn", 130.f, 20.f);
    connections_.emplace_back(backBtn_->triggered().connect([this] { goBack(); }));
    addScoreBoard(*this, assets_, game_.currentMaxBeats, game_.gameStage, kMiddleX, kScoreBoardY);
    lobby::addLabel(*this, assets_, "messageText",
                    winner_ ? calledName(game_.opponentData) + " couldn't keep up.\nSo, have a coin!"
                            : std::string("Better luck next time."),
                    kMessageY);
    lobby::addPicture(*this, assets_, winner_ ? "hugeTextYouWon" : "hugeTextGameOver", kMiddleX, kPictureY);
    if (winner_) device_.sounds.play("redemptionSuccess");
    // Without a logged-in Facebook service there is no share button, and shareBtn_ stays null.
    if (outside_.facebook != nullptr && outside_.facebook->isLoggedIn()) {
        shareBtn_ = lobby::addButton(*this, assets_, "facebookShareBtn", kMiddleX, kShareY);
        connections_.emplace_back(shareBtn_->triggered().connect([this] { shareTriggered(); }));
    }
    stats_ = addStatsBar(*this, assets_, outside_, analytics_, game_, store_, game_.lives);
    submitting_ =
        lobby::addLabel(*this, assets_, "submittingText",
                        winner_ ? "Getting your coin...\n(Please wait)" : "Submitting turn...\n(Please wait)",
                        kLabelY, lobby::smallSize);
    // The first attempt is already on its way, so this only arms the retry.
    resultTimeout_ = startTimeout([this] { sendResult(); });
    // The reply came before the page existed; it is shown now, after everything showDone() touches
    // has been made.
    if (done_) showDone();
}

// Puts a timeout helper on the page that calls retry for another attempt. It sends nothing itself:
// the caller makes the first request and keeps the returned pointer, which is needed to cancel the
// helper and to ask whether it is still trying.
std::shared_ptr<TimeoutHelper> GameOver::startTimeout(std::function<void()> retry) {
    auto timeout = gameService_.timeoutHelper(assets_.store().getTexture("connectionErrorBtn"));
    addChild(timeout);
    timeout->start(static_cast<int>(kMiddleX), static_cast<int>(kBottom), bind(std::move(retry)));
    return timeout;
}

// A retry goes through a new client with the same arguments; an earlier attempt may answer too.
void GameOver::sendResult() {
    // Earlier clients stay in the list until the screen goes, since their answers may still
    // arrive.
    clients_.push_back(gameService_.databaseHelper());
    auto done = bind([this](const amf::Value& reply) { resultCallback(reply); });
    // The winner needs just the game's id, while the loser's report is prepared afresh from the
    // game and the profile on each attempt.
    if (winner_) {
        clients_.back()->updateClaimedPrize(done, game_.id);
    } else {
        clients_.back()->gameOver(done, prepareGameOverReport(game_, store_));
    }
}

void GameOver::resultCallback(const amf::Value& reply) {
    // A refused result leaves done_ false and the timeout uncancelled, so a later attempt can
    // still succeed.
    if (!amf::truthy(reply)) {
        DatabaseHelper::badRes("GameOver: the result was not stored");
        return;
    }
    // Two attempts may both succeed; the second must not add another prize coin or another play
    // again button.
    if (done_) return;
    done_ = true;
    // The claim is spent, but winner_ keeps the role for the texts and the coin that may still
    // follow.
    game_.claimingPrize = false;
    if (isBuilt()) showDone();
}

// The winner's prize coin comes first; the counter exists once the page is built.
void GameOver::showDone() {
    if (winner_ && !RootClass::exhibitionMode) counter_->addCoin({CoinReward::Kind::Prize, game_.id});
    // Cancelled before the play again button appears in the same place, and so that goBack() no
    // longer finds a result pending.
    resultTimeout_->cancel();
    submitting_->removeFromParent();
    playAgainBtn_ = lobby::addButton(*this, assets_, "playAgainBtn", kMiddleX, kBottom);
    connections_.emplace_back(playAgainBtn_->triggered().connect([this] { playAgainTriggered(); }));
}

// Returns true even when goBack() refuses to leave, so the key is always taken as handled.
bool GameOver::onBackKey() {
    goBack();
    return true;
}

void GameOver::goBack() {
    if (leaving_) return;
    // Either pointer may be null, before the page is built or before a search; a null one does not
    // hold the player back.
    const bool waiting = (resultTimeout_ && resultTimeout_->currentyTryingToConnect) ||
                         (searchTimeout_ && searchTimeout_->currentyTryingToConnect);
    if (waiting) {
        lobby::showOk(outside_.dialogs, waitMessage, waitTitle);
        return;
    }
    leaving_ = true;
    owner().showScreen(screen_IndexScreen);
}

void GameOver::shareTriggered() {
    // The toast stays up while the dialog loads and is ended by the dialog's answer.
    sharing_ = outside_.dialogs.requestToast("Loading message dialog...");
    FacebookService* facebook = outside_.facebook;
    if (facebook == nullptr || !facebook->isSupported()) return;
    const std::string opponent = calledName(game_.opponentData);
    facebook->feedDialog(
        {{"name", "Veltrino"},
         {"link", outside_.settings.pages.website},
         {"picture", outside_.settings.pages.iconImage},
         {"caption", "Veltrino - Get your beats on!"},
         {"description", store_.text(profile_keys::firstname) + " & " + opponent + " reached beat " +
                             std::to_string(game_.currentMaxBeats) + " in stage " +
                             std::to_string(game_.gameStage) + "! Try and beat that!"}},
        bind([this](const FeedResult& result) {
            sharing_.end();
            // A post earns the coin and disables the button, so a further press cannot earn
            // another. A cancelled dialog leaves it enabled for a new try, and any other outcome
            // just ends the toast.
            if (result.outcome == FeedResult::Outcome::Posted) {
                counter_->addCoin({CoinReward::Kind::Share, game_.id});
                shareBtn_->setEnabled(false);
                analytics_.trackSocial(analytics::network::Facebook, analytics::social::postHighScore);
            } else if (result.outcome == FeedResult::Outcome::Cancelled) {
                outside_.dialogs.toast("Share your score for a free coin!");
                analytics_.trackSocial(analytics::network::Facebook, analytics::social::cancelHighScore);
            }
        }));
}

void GameOver::playAgainTriggered() {
    // Stops a second press from starting another rematch or search.
    playAgainBtn_->setEnabled(false);
    if (!randomGame(game_)) {
        owner().showScreen(startRematch(game_));
        return;
    }
    playAgainBtn_->removeFromParent();
    // The label pointer is free for reuse, as showDone() has already taken the submitting text off
    // the page.
    submitting_ = lobby::addLabel(*this, assets_, "searchingText", searchingText, kLabelY, lobby::smallSize);
    searchTimeout_ = startTimeout([this] { sendRandomSearch(); });
    sendRandomSearch();
}

void GameOver::sendRandomSearch() {
    clients_.push_back(gameService_.databaseHelper());
    clients_.back()->checkOpenRandomGamesIfNoneCreate(
        bind([this](const amf::Value& reply) { randomSearchCallback(reply); }),
        store_.integer(profile_keys::uid).value_or(0));
}

void GameOver::randomSearchCallback(const amf::Value& reply) {
    // Drops an answer that comes after the player went back, or after an earlier attempt already
    // led to a game.
    if (leaving_) return;
    // Any answer ends the retries, even one that opens no game; from then on the back button is no
    // longer blocked by the search.
    searchTimeout_->cancel();
    if (const auto next = enterRandomSearchAnswer(game_, reply, analytics_)) {
        // Set before the switch, so neither a late answer nor a back press can ask for another
        // screen.
        leaving_ = true;
        owner().showScreen(*next);
    }
    // Anything else: the player leaves through the back button.
}

}  // namespace veltrino::app
