/*
 * Chooses one of three routes when the screen is built: a demo sign-in, a pass to the games list,
 * or the welcome page with its two buttons. The demo and Facebook routes both write the player's
 * details to the profile store and then run startAccountCall(), sendAccountCall() and
 * accountCallback(). The account call reads its data from the store, so the details have to be
 * there before startAccountCall(), and a retry sends what the store holds by then.
 */
#include "app/Screens/InitScreen.h"

#include "app/Screens/LobbyWidgets.h"
#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "app/helpers/account/FacebookConnect.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/push/PushNotificationHelper.h"
#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/PushWait.h"
#include "app/helpers/service/ServiceRecords.h"
#include "app/helpers/service/TimeoutHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/platform/AlertDialogs.h"
#include "app/platform/FacebookService.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/StageViewport.h"
#include "engine/screens/ScreenNavigator.h"
#include "protocol/amf/Reading.h"

namespace veltrino::app {

namespace keys = profile_keys;

namespace {

constexpr float kMiddleX = engine::kStageWidth / 2.f;
// Top of the logo once the welcome page has settled. The status label is 104 high (40 * 2.6) and
// stays kLabelGap above the logo, so its own top ends at 170 - 104 - 8 = 58.
constexpr float kLogoWelcomeTop = 170.f;
constexpr float kLabelGap = 8.f;
constexpr double kLogoRise = 1.0;
constexpr double kButtonsFadeIn = 1.5;

std::string usernameText(const std::string& username) {
    return "Your username is " + username +
           ".<br/><br/>Give that to your non-Facebook friends so they can start a game with you."
           "<br/><br/>You can change your username in the settings.";
}

}  // namespace

InitScreen::InitScreen(const GameAssets& assets, const GameServiceAccess& gameService,
                       const DeviceServices& device, ProfileStore& store, const OutsideServices& outside,
                       const GameWide& gameWide)
    : assets_(assets),
      gameService_(gameService),
      device_(device),
      store_(store),
      outside_(outside),
      gameWide_(gameWide) {}

// The push wait may still be running when the screen goes, and its callback would call
// sendAccountCall() on this object, so it is cancelled first. timeout_ stays null unless an
// account call was started.
InitScreen::~InitScreen() {
    waitForPush_.cancel();
    if (timeout_) timeout_->destroy();
}

void InitScreen::initialize() {
    gameWide_.push.init();
    AnalyticsHelper& analytics = gameWide_.analytics;
    analytics.init();
    analytics.trackPageView(RootClass::screen_InitScreen);
}

void InitScreen::build() {
    const engine::TextureRegion& logo = assets_.store().getTexture("logo");
    logo_ = lobby::addPicture(*this, assets_, "logo", kMiddleX,
                              (engine::kStageHeight - static_cast<float>(logo.fullHeight())) / 2.f);
    status_ = lobby::addLabel(*this, assets_, "status", "Initializing...", 0.f);
    status_->setSize(status_->width(), lobby::labelSize * 2.6f);  // room for "Please wait." below
    status_->setY(logo_->y() - status_->height() - kLabelGap);

    // Exhibition mode is tested first, so a demo device signs in again at each start, whatever uid
    // is stored. A stored uid alone is not enough: it outlives a Facebook sign-out, so an open
    // Facebook login or the e-mail flag has to go with it.
    if (RootClass::exhibitionMode) {
        signInExhibitionAccount();
    } else if (store_.isSet(keys::uid) && (facebookLoggedIn() || store_.boolean(keys::signedInWithEmail))) {
        // The games list checks in; nothing goes to the service from here. The move waits until
        // this screen is in place, never in the middle of drawing it.
        signedIn_ = true;
    } else {
        showWelcomePage();
    }
}

void InitScreen::onSlideInEnded() {
    if (signedIn_) {
        enterGamesList();
    } else if (outside_.facebook != nullptr && outside_.facebook->signInReturned()) {
        // The page left for the sign-in page from here and came back: the connect goes on by itself.
        facebookConnectTriggered();
    }
}

void InitScreen::showWelcomePage() {
    status_->setText("Welcome to");
    // Only the logo is tweened. The status label is placed again from the logo's y at each update,
    // so the gap of 8 holds all the way up.
    juggler()
        .tween(logo_.get(), kLogoRise)
        ->animate([logo = logo_.get()] { return logo->y(); },
                  [logo = logo_.get()](float y) { logo->setY(y); }, kLogoWelcomeTop)
        .onUpdate([this] { status_->setY(logo_->y() - status_->height() - kLabelGap); });

    // Measured from where the logo will end, not from logo_->y(), since the rise has only just
    // been set up. For a logo 200 high the button's top is 170 + 200 + 120 = 490.
    const float below = kLogoWelcomeTop + logo_->height() + 120.f;
    facebookConnectBtn_ = lobby::addButton(*this, assets_, "facebookConnectBtn", kMiddleX, below);
    connectText_ =
        lobby::addLabel(*this, assets_, "connectText", "Connect and start playing with your friends.",
                        below + facebookConnectBtn_->height() + 10.f, lobby::smallSize);
    orText_ =
        lobby::addLabel(*this, assets_, "orText", "or", connectText_->y() + connectText_->height() + 40.f);
    emailBtn_ =
        lobby::addButton(*this, assets_, "emailBtn", kMiddleX, orText_->y() + orText_->height() + 40.f);
    for (engine::DisplayObject* shown : std::initializer_list<engine::DisplayObject*>{
             facebookConnectBtn_.get(), connectText_.get(), orText_.get(), emailBtn_.get()}) {
        shown->setAlpha(0.f);
        juggler()
            .tween(shown, kButtonsFadeIn)
            ->animate([shown] { return shown->alpha(); }, [shown](float a) { shown->setAlpha(a); }, 1.f);
    }
    facebookConnection_ = facebookConnectBtn_->triggered().connect([this] { facebookConnectTriggered(); });
    emailConnection_ = emailBtn_->triggered().connect([this] { emailBtnTriggered(); });
}

bool InitScreen::facebookLoggedIn() const {
    return outside_.facebook != nullptr && outside_.facebook->isSupported() &&
           outside_.facebook->isLoggedIn();
}

std::string InitScreen::pictureAddress(const std::string& fbid) const {
    // Without a service object the address is joined by hand: fbid 42 gives graphBase followed by
    // "42/picture", so graphBase has to end with its own slash.
    if (outside_.facebook != nullptr) return outside_.facebook->pictureAddress(fbid);
    return outside_.settings.graphBase + fbid + "/picture";
}

void InitScreen::facebookConnectTriggered() {
    FacebookService* facebook = outside_.facebook;
    if (facebook == nullptr || !facebook->isSupported()) {
        outside_.dialogs.toast("Error launching Facebook connect...Check your internet!");
        return;
    }
    connectFacebook(*facebook, outside_.dialogs,
                    bind([this](const FacebookProfile& profile) { facebookConnected(profile); }));
}

// Needs the welcome page to have been built, since it hides that page's controls. With both
// buttons hidden, no second sign-in can be started from them while this one runs.
void InitScreen::facebookConnected(const FacebookProfile& profile) {
    status_->setText("Logging in...\nPlease wait.");
    for (engine::DisplayObject* gone : std::initializer_list<engine::DisplayObject*>{
             orText_.get(), emailBtn_.get(), facebookConnectBtn_.get(), connectText_.get()})
        gone->setVisible(false);
    storeFacebookProfile(store_, profile, pictureAddress(profile.fbid));
    // Without one, whatever was proposed before stays.
    if (!profile.username.empty()) store_.set(keys::tryUsername, profile.username);
    startAccountCall();
}

void InitScreen::emailBtnTriggered() {
    // Cut before the move, so a second tap while the screens change does not ask for the e-mail
    // screen again.
    emailConnection_.disconnect();
    owner().showScreen(RootClass::screen_EmailCreateOrLogin);
}

void InitScreen::signInExhibitionAccount() {
    // With an exhibitionModeId of 7 the stored fbid is "demo7", the proposed username
    // "exhibitionDemo7", and the e-mail that username at the configured domain.
    const std::string uid = std::to_string(RootClass::exhibitionModeId);
    const std::string username = "exhibitionDemo" + std::to_string(RootClass::exhibitionModeId);
    store_.set(keys::uid, std::int64_t{RootClass::exhibitionModeId});
    store_.set(keys::icon, std::string());
    store_.set(keys::fbid, "demo" + uid);
    store_.set(keys::tryUsername, username);
    store_.set(keys::email, username + "@" + outside_.settings.exhibitionEmailDomain);
    startAccountCall();
}

void InitScreen::startAccountCall() {
    // The time-out starts before the push wait, so time spent waiting for push counts towards it.
    // Both callbacks send the same call: one is the retry, the other the first attempt.
    timeout_ = gameService_.timeoutHelper(assets_.store().getTexture("connectionErrorBtn"));
    addChild(timeout_);
    timeout_->start(static_cast<int>(kMiddleX), static_cast<int>(status_->y() + status_->height() + 40.f),
                    bind([this] { sendAccountCall(); }));
    waitForPush_ = sendAfterPushWait(device_.timers, store_, bind([this] { sendAccountCall(); }));
}

void InitScreen::sendAccountCall() {
    const std::string fbid = store_.text(keys::fbid);
    clients_.push_back(gameService_.databaseHelper());
    clients_.back()->createOrUpdateUserAccount(
        bind([this](const amf::Value& reply) { accountCallback(reply); }), store_.text(keys::email),
        store_.text(keys::tryUsername), fbid, store_.text(keys::name), store_.text(keys::firstname),
        // A demo account has no picture on the Graph service: its opponent shows a smiley instead.
        RootClass::exhibitionMode ? std::string() : pictureAddress(fbid));
}

void InitScreen::accountCallback(const amf::Value& reply) {
    if (!amf::truthy(reply)) return;  // the time-out offers a retry
    timeout_->cancel();
    // reply[0] is the account id and reply[1] the username. An empty username leaves the stored
    // one alone: a reply of 12 and "" changes uid only.
    store_.set(keys::uid, service_records::integerOf(reply[0]));
    const std::string username = service_records::textOf(reply[1]);
    if (!username.empty()) store_.set(keys::username, username);
    gameWide_.coins.init();
    gameWide_.analytics.trackEvent("SignIn", "withFacebook");

    // The dialog belongs to the app: it shows over whatever screen is up by then.
    AlertDialogs& dialogs = outside_.dialogs;
    ProfileStore& store = store_;
    // Captures the dialogs and the store but not this, because the screen may be gone when the
    // timer fires. The name is read at that moment, so one changed in the meantime is the one
    // shown.
    device_.timers.start(usernameDialogDelay, [&dialogs, &store] {
        const std::string stored = store.text(keys::username);
        if (!stored.empty()) {
            dialogs.alert(usernameText(stored), "Username: " + stored, {"OK"}, false, nullptr);
        } else {
            dialogs.alert(
                "If you want to play with non-Facebook friends, remember you'll need to go into the "
                "settings and pick a username for them to find you.",
                "Username", {"OK"}, false, nullptr);
        }
    });

    // Reads back the id stored above. A missing id or 0 counts as no account, and the player then
    // stays on this screen with a toast.
    if (store_.integer(keys::uid).value_or(0) != 0) {
        owner().showScreen(RootClass::screen_IndexScreen);
    } else {
        outside_.dialogs.toast("Veltrino connection error");
    }
}

void InitScreen::enterGamesList() {
    gameWide_.coins.init();
    owner().showScreen(RootClass::screen_IndexScreen);
}

}  // namespace veltrino::app
