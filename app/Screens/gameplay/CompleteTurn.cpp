/*
 * Sends a finished turn to the service and lets the player leave once it is stored. The request is
 * prepared once from the saved recording and sent while the screen is being initialised, so the
 * reply can come before or after the page is built. The flag submitted_ joins the two paths:
 * whichever of reply and build comes second brings up the finished state. Until then the timeout
 * helper can send the same request again, and the back key does nothing.
 */
#include "app/Screens/gameplay/CompleteTurn.h"
#include "app/Screens/gameplay/TurnFlowBars.h"

#include "app/Screens/LobbyWidgets.h"
#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "app/core/WindowBackground.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/TimeoutHelper.h"
#include "app/helpers/store/BeatRecordStoreValue.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/model/CurrentGameManager.h"
#include "app/objects/PlayerStatsObject.h"
#include "app/platform/AlertDialogs.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/StageViewport.h"
#include "engine/platform/LinkOpener.h"
#include "engine/screens/ScreenNavigator.h"
#include "protocol/amf/Reading.h"

namespace veltrino::app {

namespace {

constexpr float kMiddleX = engine::kStageWidth / 2.f;
constexpr float kBannerTop = 430.f;
constexpr float kBottom = 900.f;
constexpr double kBannerSlideSeconds = 1.0;

}  // namespace

const char* const CompleteTurn::inviteTitle = "Message your friend!";
// The line breaks and bold text are written as markup for the dialog; the shared message in
// sendInvite is plain text.
const char* const CompleteTurn::inviteMessage =
    "Your friend needs to install Veltrino first.<br/><br/>"
    "Once they have installed it and signed in with <b>Facebook</b>, your game will be waiting for them."
    "<br/><br/>Press <b>Send message</b> to send your friend a download link.";
const char* const CompleteTurn::inviteSubject = "Play with me!";
const char* const CompleteTurn::inviteChooserTitle = "Send Veltrino to friend";

CompleteTurn::CompleteTurn(const GameAssets& assets, const GameServiceAccess& gameService,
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

CompleteTurn::~CompleteTurn() {
    // Both are created in build, so they are still null if the screen is destroyed before that.
    if (timeout_) timeout_->destroy();
    if (stats_) stats_->destroy();
}

void CompleteTurn::initialize() {
    analytics_.trackPageView(RootClass::screen_CompleteTurn);
    restoreWindowBackground(device_.window, *this);
    // A missing or unreadable stored recording becomes an empty sequence, so a request is prepared
    // in either case.
    const BeatSequence recording =
        beatsFromProfileValue(store_.get(profile_keys::beatsData)).value_or(BeatSequence{});
    // Kept as a member so that a retry sends the same data even if the game or the store has
    // changed since.
    request_ = prepareTurnRequest(game_, store_, recording);
    // An empty label means there is nothing to report for this request.
    if (const std::string label = startNewGameLabel(request_, RootClass::exhibitionMode); !label.empty())
        analytics_.trackEvent("GamePlay", "startNewGame", label);
    sendRequest();
}

void CompleteTurn::build() {
    lobby::addPicture(*this, assets_, "logo", kMiddleX, 40.f);
    // The turn is complete, so the one number stands on both sides: 12 beats show as 12/12.
    const std::string count = std::to_string(game_.currentMaxBeats);
    lobby::addLabel(*this, assets_, "beatCounter", count + "/" + count, 230.f, 70.f, true);
    lobby::addLabel(*this, assets_, "successText", "SUCCESS!", 340.f, lobby::headingSize, true);

    auto banner = lobby::addPicture(*this, assets_, "hugeTextGreatBeat", kMiddleX, kBannerTop);
    // The centred position is read before the banner is moved to the right edge of the stage,
    // because it is where the slide has to end.
    const float centredX = banner->x();
    banner->setX(engine::kStageWidth);
    juggler()
        .tween(banner.get(), kBannerSlideSeconds)
        ->animate([b = banner.get()] { return b->x(); }, [b = banner.get()](float x) { b->setX(x); },
                  centredX);

    lobby::addLabel(*this, assets_, "hopeText",
                    "Let's hope " + calledName(game_.opponentData) + " can keep up with that!", 640.f,
                    lobby::smallSize);
    stats_ = addStatsBar(*this, assets_, outside_, analytics_, game_, store_, game_.lives);
    submitting_ = lobby::addLabel(*this, assets_, "submittingText", "Submitting turn...\n(Please wait)",
                                  790.f, lobby::smallSize);

    // The first request has already gone out by now; the helper is given the means to repeat it.
    timeout_ = gameService_.timeoutHelper(assets_.store().getTexture("connectionErrorBtn"));
    addChild(timeout_);
    timeout_->start(static_cast<int>(kMiddleX), static_cast<int>(kBottom), bind([this] { sendRequest(); }));
    // Has to stay last: showSubmitted uses both the timeout helper and the submitting label, which
    // are created just above.
    if (submitted_) showSubmitted();
}

// A retry goes through a new client; an earlier attempt is left to answer too.
void CompleteTurn::sendRequest() {
    clients_.push_back(gameService_.databaseHelper());
    sendTurnRequest(*clients_.back(), request_,
                    bind([this](const amf::Value& reply) { turnCallback(reply); }));
}

void CompleteTurn::turnCallback(const amf::Value& reply) {
    // An empty or false reply leaves submitted_ unset and the timeout running, so the page goes on
    // waiting.
    if (!amf::truthy(reply)) {
        DatabaseHelper::badRes("CompleteTurn: the turn was not stored");
        return;
    }
    if (submitted_) return;  // a retry's answer after the first success
    submitted_ = true;
    // The request holds one of several kinds of arguments; the pointer is null when this turn did
    // not create a game, and then no invitation is offered.
    const auto* created = std::get_if<NewGameArguments>(&request_);
    // The invitation needs a new game, a non-empty p2fbid and an array reply whose second element
    // is false or empty.
    inviteFriend_ = created != nullptr && created->p2fbid && !created->p2fbid->empty() && reply.isArray() &&
                    !amf::truthy(reply[1]);
    if (isBuilt()) showSubmitted();
}

// The answer may come before the page is first drawn; the page then shows it when built.
void CompleteTurn::showSubmitted() {
    timeout_->cancel();
    submitting_->removeFromParent();
    // Takes the spot that was given to the timeout helper, which is why the helper is cancelled
    // first.
    completeTurnBtn_ = lobby::addButton(*this, assets_, "completeTurnBtn", kMiddleX, kBottom);
    connections_.emplace_back(completeTurnBtn_->triggered().connect([this] { completeTurnTriggered(); }));
    if (inviteFriend_) showInviteDialog();
}

void CompleteTurn::showInviteDialog() {
    outside_.dialogs.alert(inviteMessage, inviteTitle, {"Send message", "I'll tell them myself"}, true,
                           bind([this](int button) {
                               // Buttons are numbered in the order of the list above: 0 is the
                               // send button, and 1 simply closes the matter.
                               if (button == 0) sendInvite();
                           }));
}

void CompleteTurn::sendInvite() {
    const std::string text =
        "Hey, play this game Veltrino with me! The App store download link is on the website " +
        outside_.settings.pages.website;
    // iOS gets a mail link with subject and body in it; elsewhere the share chooser opens, and
    // only there is the chooser title used.
    if (device_.platform.isIos()) {
        outside_.links.openUrl(std::string("mailto:?subject=") + inviteSubject + "&body=" + text);
    } else {
        outside_.links.shareText(inviteSubject, text, inviteChooserTitle);
    }
    analytics_.trackSocial("Email", "inviteByMsgYourFriendDialog");
}

void CompleteTurn::completeTurnTriggered() {
    // Disabled at once so that a second tap cannot ask for another advertisement or screen change.
    completeTurnBtn_->setEnabled(false);
    coins_.showFullscreenAd();
    owner().showScreen(RootClass::screen_IndexScreen);
}

}  // namespace veltrino::app
