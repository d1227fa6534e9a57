/*
 * Offers four ways to find an opponent and leads from each to the next screen or out to the mail
 * app. The Facebook and random choices may need the service: startWaiting swaps the choices for a
 * message and a time-out, sends the request, and the matching callback stops the time-out and
 * enables the back button again. Requests read the player's data from the profile store, so it
 * must be stored before they are sent.
 */
#include "app/Screens/ChooseOpponent.h"

#include "app/Screens/LobbyWidgets.h"
#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "app/helpers/account/FacebookConnect.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/RandomSearchAnswer.h"
#include "app/helpers/service/TimeoutHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/model/CurrentGameManager.h"
#include "app/platform/AlertDialogs.h"
#include "app/platform/FacebookService.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/StageViewport.h"
#include "engine/platform/LinkOpener.h"
#include "engine/screens/ScreenNavigator.h"
#include "protocol/amf/Reading.h"

namespace veltrino::app {

namespace {

constexpr float kMiddleX = engine::kStageWidth / 2.f;
// The choices stand at 330, 490, 650 and 810.
constexpr float kChoicesTop = 330.f;
constexpr float kChoiceStep = 160.f;

}  // namespace

ChooseOpponent::ChooseOpponent(const GameAssets& assets, const GameServiceAccess& gameService,
                               const DeviceServices& device, ProfileStore& store,
                               const OutsideServices& outside, const GameWide& gameWide)
    : assets_(assets),
      gameService_(gameService),
      device_(device),
      store_(store),
      outside_(outside),
      gameWide_(gameWide) {}

ChooseOpponent::~ChooseOpponent() {
    // Null unless startWaiting has run.
    if (timeout_) timeout_->destroy();
}

void ChooseOpponent::initialize() { gameWide_.analytics.trackPageView(RootClass::screen_ChooseOpponent); }

void ChooseOpponent::build() {
    backBtn_ = lobby::addButton(*this, assets_, "logoBackBtn", 130.f, 40.f);
    connections_.emplace_back(backBtn_->triggered().connect([this] { onBackKey(); }));
    lobby::addCoinCounter(*this, RootClass::screen_ChooseOpponent, assets_, gameService_, device_, store_,
                          outside_.dialogs, gameWide_.coins);
    lobby::addLabel(*this, assets_, "heading", "Choose your opponent", 190.f, lobby::headingSize, true);

    float y = kChoicesTop;
    // The order matters: the connections below pick the buttons by index, so a new choice in the
    // middle shifts the handlers.
    for (const char* choice :
         {"findFacebookFriendsBtn", "searchByUsernameBtn", "findRandomOpponentBtn", "inviteByEmailBtn"}) {
        choices_.push_back(lobby::addButton(*this, assets_, choice, kMiddleX, y));
        y += kChoiceStep;
    }
    connections_.emplace_back(choices_[0]->triggered().connect([this] { facebookFriendsTriggered(); }));
    connections_.emplace_back(choices_[1]->triggered().connect(
        [this] { owner().showScreen(RootClass::screen_StartGameUsernames); }));
    connections_.emplace_back(choices_[2]->triggered().connect([this] { randomOpponentTriggered(); }));
    connections_.emplace_back(choices_[3]->triggered().connect([this] { inviteByEmailTriggered(); }));
}

// Serves both the button and the back key. The key does not look at whether the button is enabled,
// so the player can leave during a search; leaving_ then tells the late reply to do nothing.
bool ChooseOpponent::onBackKey() {
    leaving_ = true;
    owner().showScreen(RootClass::screen_IndexScreen);
    return true;
}

void ChooseOpponent::startWaiting(const char* message, const std::function<void()>& send) {
    // Hidden, not removed: a tapped button may still be handling its own touch.
    for (const auto& choice : choices_) choice->setVisible(false);
    // The reply callbacks enable it again.
    backBtn_->setEnabled(false);
    status_ = lobby::addLabel(*this, assets_, "status", std::string(message) + "\nPlease wait.", 420.f);
    // Must be set before send runs, because the callbacks use timeout_ without a null check.
    timeout_ = gameService_.timeoutHelper(assets_.store().getTexture("connectionErrorBtn"));
    addChild(timeout_);
    // Sits 40 below the message, whatever its height: a label at 420 that is 100 high puts it at
    // 560. The helper gets the same send that is called below, so send must be fit to run more
    // than once.
    timeout_->start(static_cast<int>(kMiddleX), static_cast<int>(status_->y() + status_->height() + 40.f),
                    bind(send));
    send();
}

void ChooseOpponent::facebookFriendsTriggered() {
    FacebookService* facebook = outside_.facebook;
    if (facebook == nullptr || !facebook->isSupported()) return;
    // Somebody already logged in skips the update and goes straight to the friends.
    if (facebook->isLoggedIn()) {
        owner().showScreen(RootClass::screen_StartGameFacebookFriends);
        return;
    }
    // The choices stay visible until a profile arrives, as startWaiting is called only in this
    // callback. The profile is stored first because sendFacebookInfo reads it back from the store.
    connectFacebook(*facebook, outside_.dialogs, bind([this, facebook](const FacebookProfile& profile) {
        storeFacebookProfile(store_, profile, facebook->pictureAddress(profile.fbid));
        startWaiting("Connecting Facebook...", [this] { sendFacebookInfo(); });
    }));
}

void ChooseOpponent::sendFacebookInfo() {
    namespace keys = profile_keys;
    // Every request gets its own client, kept until the screen goes, so a second send does not
    // destroy a client whose reply is still due or being handled. A player without a stored uid is
    // sent as 0.
    clients_.push_back(gameService_.databaseHelper());
    clients_.back()->updateFacebookInfo(
        bind([this](const amf::Value& reply) { facebookInfoCallback(reply); }),
        store_.integer(keys::uid).value_or(0), store_.text(keys::fbid), store_.text(keys::name),
        store_.text(keys::firstname), store_.text(keys::icon));
}

void ChooseOpponent::facebookInfoCallback(const amf::Value& reply) {
    timeout_->cancel();
    backBtn_->setEnabled(true);
    // A falsy reply leaves the player here with a toast and the way back open.
    if (amf::truthy(reply)) {
        owner().showScreen(RootClass::screen_StartGameFacebookFriends);
    } else {
        outside_.dialogs.toast("Error getting Facebook Info. Check your data connection & Try again.");
    }
}

void ChooseOpponent::randomOpponentTriggered() {
    startWaiting("Searching for random opponent...", [this] { sendRandomSearch(); });
}

void ChooseOpponent::sendRandomSearch() {
    clients_.push_back(gameService_.databaseHelper());
    clients_.back()->checkOpenRandomGamesIfNoneCreate(
        bind([this](const amf::Value& reply) { randomSearchCallback(reply); }),
        store_.integer(profile_keys::uid).value_or(0));
}

void ChooseOpponent::randomSearchCallback(const amf::Value& reply) {
    // Checked before the answer is looked at, since enterRandomSearchAnswer is given the current
    // game and could otherwise act on it after the player has left.
    if (leaving_) return;
    backBtn_->setEnabled(true);
    timeout_->cancel();
    // Holds the name of the screen to open, or nothing when the answer leads nowhere.
    if (const auto next = enterRandomSearchAnswer(gameWide_.game, reply, gameWide_.analytics))
        owner().showScreen(*next);
    // Anything else: the message stays and the way out is back.
}

void ChooseOpponent::inviteByEmailTriggered() {
    outside_.links.openUrl(engine::mailtoLink(
        "Play with me!",
        "Hey, play this game Veltrino with me! The App store download link is on the website " +
            outside_.settings.pages.website));
    gameWide_.analytics.trackSocial("Email", "inviteByEmailBtn");
}

}  // namespace veltrino::app
