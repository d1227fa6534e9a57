/*
 * Lets the player change the username, opens the maker's pages and signs out of Facebook. build()
 * lays out the controls and ties each to its handler. A username change runs from
 * changeUsernameTriggered(), which checks the text and locks the controls, to
 * updateUsernameCallback(), which unlocks them and stores the name the service answered with.
 * Signing out clears the local Facebook state before InitScreen is shown, because that screen
 * decides from it where the player goes.
 */
#include "app/Screens/SettingsScreen.h"

#include "app/Screens/LobbyWidgets.h"
#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "app/helpers/account/AccountText.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/ServiceRecords.h"
#include "app/helpers/service/SessionToken.h"
#include "app/helpers/store/FacebookSignOut.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/platform/AlertDialogs.h"
#include "app/platform/FacebookService.h"
#include "engine/core/StageViewport.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Platform.h"
#include "engine/screens/ScreenNavigator.h"

namespace veltrino::app {

namespace keys = profile_keys;
namespace text = account_text;

namespace {

// The username block hangs on this: its prompt sits at 250 - 70 = 180, the info picture at 350 and
// the change button at 360. The rows below have fixed positions and do not move with it.
constexpr float kFieldTop = 250.f;
constexpr const char* kHey = "Hey!";

}  // namespace

SettingsScreen::SettingsScreen(const GameAssets& assets, const GameServiceAccess& gameService,
                               const DeviceServices& device, ProfileStore& store,
                               const OutsideServices& outside, const GameWide& gameWide)
    : assets_(assets),
      gameService_(gameService),
      device_(device),
      store_(store),
      outside_(outside),
      gameWide_(gameWide) {}

SettingsScreen::~SettingsScreen() = default;

void SettingsScreen::initialize() { gameWide_.analytics.trackPageView(RootClass::screen_SettingsScreen); }

void SettingsScreen::build() {
    auto back = lobby::addButton(*this, assets_, "logoBackBtn", 130.f, 40.f);
    connections_.emplace_back(back->triggered().connect([this] { onBackKey(); }));

    const std::string username = store_.text(keys::username);
    const char* prompt = username.empty() ? noUsernamePrompt : "username";
    lobby::addLabel(*this, assets_, "usernamePrompt", prompt, kFieldTop - 70.f, lobby::smallSize);
    usernameField_ = lobby::addField(*this, assets_, device_.keyboard, juggler(), "usernameField", "username",
                                     text::usernameLimit, kFieldTop);
    usernameField_->setFilter(text::accountFilter());
    usernameField_->setText(username);
    // Connected after the stored name has been put in, so filling the field does not count as an
    // edit. The handler uses changeUsernameBtn_, which is made just below; it starts disabled and
    // the first edit enables it.
    connections_.emplace_back(
        usernameField_->changed().connect([this] { changeUsernameBtn_->setEnabled(true); }));

    changeUsernameBtn_ = lobby::addButton(*this, assets_, "changeUsernameBtn", 190.f, kFieldTop + 110.f);
    changeUsernameBtn_->setEnabled(false);
    connections_.emplace_back(changeUsernameBtn_->triggered().connect([this] { changeUsernameTriggered(); }));
    lobby::addPicture(*this, assets_, "usernameInfoText", 530.f, kFieldTop + 100.f);

    lobby::addLabel(*this, assets_, "thanksText", "Thanks for playing Veltrino!", 560.f, lobby::labelSize,
                    true);
    lobby::addLabel(*this, assets_, "followText",
                    "Like/Follow and check out my other apps!\nThanks for your support!", 630.f,
                    lobby::smallSize);
    // The handler keeps a reference to the address, not a copy, so pass only strings that outlive
    // the screen, such as those in the settings, and never a temporary.
    const auto page = [this](const char* texture, float x, const char* network, const std::string& address) {
        auto button = lobby::addButton(*this, assets_, texture, x, 760.f);
        connections_.emplace_back(button->triggered().connect([this, network, &address] {
            gameWide_.analytics.trackSocial(network, "viewWeb");
            outside_.links.openUrl(address);
        }));
    };
    page("faceBookBtn", 125.f, "Facebook", outside_.settings.pages.facebookPage);
    page("twitterBtn", 345.f, "Twitter", outside_.settings.pages.twitterPage);
    auto more = lobby::addButton(*this, assets_, "moreFreeAppsBtn", 580.f, 760.f);
    connections_.emplace_back(more->triggered().connect([this] { moreAppsTriggered(); }));

    FacebookService* facebook = outside_.facebook;
    // The button exists only when Facebook is there and logged in, which is why logoutTriggered()
    // uses outside_.facebook without a null check.
    if (facebook != nullptr && facebook->isSupported() && facebook->isLoggedIn()) {
        auto logout = lobby::addButton(*this, assets_, "logoutFacebookBtn", engine::kStageWidth / 2.f, 900.f);
        connections_.emplace_back(logout->triggered().connect([this] { logoutTriggered(); }));
    }
}

void SettingsScreen::logoutTriggered() {
    loggingOut_ = outside_.dialogs.requestToast("Logging out...");
    // The account id stays: an e-mail player keeps playing. A Facebook player is signed out of the
    // service too: the device's session ends there and its notes stop coming.
    if (!store_.boolean(keys::signedInWithEmail)) {
        // logOut() is called while the store still holds the session token; the token is emptied
        // only afterwards. The reply is ignored, and its handler captures nothing from this
        // screen.
        clients_.push_back(gameService_.databaseHelper());
        clients_.back()->logOut([](const amf::Value&) {});
        storeSessionToken(store_, "");
    }
    clearFacebookIdentity(store_);
    gameWide_.coins.curTapPoints = 0;
    // Has to come before the move: uid is still stored, so with the login left open InitScreen
    // would take the player for signed in and go straight back to the games list.
    outside_.facebook->closeLogin();
    owner().showScreen(RootClass::screen_InitScreen);
}

void SettingsScreen::setEditable(bool editable) {
    changeUsernameBtn_->setEnabled(editable);
    usernameField_->setEnabled(editable);
}

// Each refused name ends in a dialog and an early return, before the controls are locked, so the
// player can correct it at once.
void SettingsScreen::changeUsernameTriggered() {
    const std::string wanted = usernameField_->text();
    if (wanted == store_.text(keys::username)) {
        lobby::showOk(outside_.dialogs, "That's already your username!", kHey);
        return;
    }
    if (text::isReservedName(wanted)) {
        lobby::showOk(outside_.dialogs, "Can't use that name.", kHey);
        return;
    }
    // The 3 in the message is written out by hand, so it has to be changed together with
    // text::shortest.
    if (text::characterCount(wanted) < text::shortest) {
        lobby::showOk(outside_.dialogs, "Username must be at least 3 characters long.",
                      "Please correct errors");
        return;
    }
    // Locked until the reply arrives, so two changes from this screen cannot overlap.
    setEditable(false);
    clients_.push_back(gameService_.databaseHelper());
    clients_.back()->updateUsername(bind([this](const amf::Value& reply) { updateUsernameCallback(reply); }),
                                    store_.integer(keys::uid).value_or(0), wanted);
}

void SettingsScreen::updateUsernameCallback(const amf::Value& reply) {
    setEditable(true);
    // The service answers with the name the account now holds, and an empty text is taken as a
    // name already in use. On success the field and the store get the service's spelling, not the
    // typed one. On refusal only the field is emptied; the stored username stays.
    const std::string held = service_records::textOf(reply);
    if (!held.empty()) {
        usernameField_->setText(held);
        store_.set(keys::username, held);
        lobby::showOk(outside_.dialogs, "Username changed to " + held + ".", "Success");
        gameWide_.analytics.trackEvent("Settings", "changeUsername", "success");
    } else {
        usernameField_->setText("");
        lobby::showOk(outside_.dialogs, "Username is already in use. Pick another!", "Error");
        gameWide_.analytics.trackEvent("Settings", "changeUsername", "fail-inuse");
    }
}

void SettingsScreen::moreAppsTriggered() {
    // Anything that is not iOS gets the Google Play search.
    if (device_.platform.isIos()) {
        gameWide_.analytics.trackSocial("AppleAppStore", "viewAllApps");
        outside_.links.openUrl(outside_.settings.pages.makerAppStorePage);
    } else {
        gameWide_.analytics.trackSocial("AndroidMarket", "viewAllApps");
        outside_.links.openUrl(outside_.settings.pages.googlePlaySearch);
    }
}

// The on-screen back button comes through here too, so both ways back lead to the same screen.
bool SettingsScreen::onBackKey() {
    owner().showScreen(RootClass::screen_IndexScreen);
    return true;
}

}  // namespace veltrino::app
