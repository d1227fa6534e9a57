/*
 * Shows one form with two modes, creating an account or signing in with an e-mail address, and
 * sends what was typed to the account service. A press on the action button runs the local checks,
 * then startRequest locks the form, arms the time-out and hands sendRequest to the push wait. The
 * answer comes back through accountCallback, which unlocks the form and either reports a failure
 * or stores the profile and moves on to the index screen. createMode_ decides which fields show
 * and which service call goes out, so it has to stay put while a request is out.
 */
#include "app/Screens/EmailCreateOrLogin.h"

#include "app/Screens/LobbyWidgets.h"
#include "app/core/RootClass.h"
#include "app/helpers/account/AccountText.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/PushWait.h"
#include "app/helpers/service/ServiceRecords.h"
#include "app/helpers/service/TimeoutHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/platform/AlertDialogs.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/StageViewport.h"
#include "engine/screens/ScreenNavigator.h"

#include <charconv>

namespace veltrino::app {

namespace keys = profile_keys;
namespace text = account_text;

namespace {

constexpr float kMiddleX = engine::kStageWidth / 2.f;
constexpr float kFieldsTop = 330.f;
constexpr float kFieldStep = 130.f;
// Below the three fields, which stand at 330, 460 and 590: 330 + 3 * 130 + 10 = 730.
constexpr float kActionTop = kFieldsTop + 3 * kFieldStep + 10.f;
constexpr float kModeTop = 1000.f;
constexpr const char* kCorrect = "Please correct errors";

// Element 0 read as an integer, as the account calls answer it: a number or its decimal text.
std::int64_t accountIdOf(const amf::Value& value) {
    if (value.isString()) {
        const std::string& digits = value.asString();
        std::int64_t id = 0;
        // The whole text has to be a number: "42" gives 42, while "42x", an empty text or a number
        // too large for 64 bits gives 0, which accountCallback treats as a failure.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        return error == std::errc() && end == digits.data() + digits.size() ? id : 0;
    }
    return service_records::integerOf(value);
}

}  // namespace

// Shown when a create reply carries neither an error text nor a positive id. Such a reply gives no
// reason, so the message lists likely ones.
const char* const EmailCreateOrLogin::accountCreationError =
    "Couldn't create account. Maybe because:<br/><br/>\u2022Username is already in use.<br/><br/>"
    "\u2022Email is already in use.<br/><br/>\u2022You may have logged in using Facebook last time.";

EmailCreateOrLogin::EmailCreateOrLogin(const GameAssets& assets, const GameServiceAccess& gameService,
                                       const DeviceServices& device, ProfileStore& store,
                                       const OutsideServices& outside, const GameWide& gameWide)
    : assets_(assets),
      gameService_(gameService),
      device_(device),
      store_(store),
      outside_(outside),
      gameWide_(gameWide) {}

EmailCreateOrLogin::~EmailCreateOrLogin() {
    // Both can still call sendRequest on this screen, the push wait when it ends and the time-out
    // on a retry, so they are stopped before the members go.
    waitForPush_.cancel();
    if (timeout_) timeout_->destroy();
}

void EmailCreateOrLogin::initialize() {
    gameWide_.analytics.trackPageView(RootClass::screen_EmailCreateOrLogin);
}

void EmailCreateOrLogin::build() {
    backBtn_ = lobby::addButton(*this, assets_, "logoBackBtn", 130.f, 40.f);
    connections_.emplace_back(backBtn_->triggered().connect([this] { goBack(); }));
    heading_ = lobby::addLabel(*this, assets_, "heading", "", 190.f, lobby::headingSize, true);

    // The three fields differ in name, prompt, length limit and height; the lambda supplies the
    // shared services.
    const auto field = [this](const char* name, const char* prompt, std::size_t limit, float y) {
        return lobby::addField(*this, assets_, device_.keyboard, juggler(), name, prompt, limit, y);
    };
    usernameField_ = field("usernameField", "username", text::usernameLimit, kFieldsTop);
    usernameField_->setFilter(text::accountFilter());
    emailField_ = field("emailField", "email", text::emailLimit, kFieldsTop + kFieldStep);
    emailField_->setFilter(text::emailFilter());
    passwordField_ = field("passwordField", "password", text::passwordLimit, kFieldsTop + 2 * kFieldStep);
    passwordField_->setFilter(text::accountFilter());
    passwordField_->setDisplayAsPassword(true);

    // Both modes' buttons are made once; a mode shows its pair.
    createBtn_ = lobby::addButton(*this, assets_, "createAccountSmallBtn", kMiddleX, kActionTop);
    signInBtn_ = lobby::addButton(*this, assets_, "SignInBtn", kMiddleX, kActionTop);
    existingUserBtn_ = lobby::addButton(*this, assets_, "ExistingUserLoginBtn", kMiddleX, kModeTop);
    createAccountBtn_ = lobby::addButton(*this, assets_, "createAccountBtn", kMiddleX, kModeTop);
    connections_.emplace_back(createBtn_->triggered().connect([this] { createTriggered(); }));
    connections_.emplace_back(signInBtn_->triggered().connect([this] { signInTriggered(); }));
    // One handler serves both switch buttons, since setMode leaves just one of them visible and a
    // press means going to the other mode.
    for (engine::Button* mode : {existingUserBtn_.get(), createAccountBtn_.get()})
        connections_.emplace_back(mode->triggered().connect([this] { setMode(!createMode_); }));
    // Has to come last: setMode touches the heading, the buttons and the fields without checking
    // that they exist.
    setMode(true);
}

void EmailCreateOrLogin::setMode(bool create) {
    createMode_ = create;
    heading_->setText(create ? "Create account" : "Existing users login");
    createBtn_->setVisible(create);
    existingUserBtn_->setVisible(create);
    signInBtn_->setVisible(!create);
    createAccountBtn_->setVisible(!create);
    usernameField_->setVisible(create);
    // Switching modes empties the three fields, so a username typed for a new account does not
    // linger in the field that sign-in hides.
    for (engine::TextInput* input : {usernameField_.get(), emailField_.get(), passwordField_.get()})
        input->setText("");
}

bool EmailCreateOrLogin::emailAndPasswordAccepted() {
    // Stops at the first failure, so the player sees one dialog at a time, the e-mail one first.
    const std::string email = emailField_->text();
    if (!text::isValidEmail(email)) {
        lobby::showOk(outside_.dialogs, "Please enter a valid email address.", kCorrect);
        return false;
    }
    // The number in the message is written out by hand; a change to text::shortest needs the same
    // change there.
    if (text::characterCount(passwordField_->text()) < text::shortest) {
        lobby::showOk(outside_.dialogs, "Password must be at least 3 characters long.", kCorrect);
        return false;
    }
    return true;
}

void EmailCreateOrLogin::createTriggered() {
    const std::string username = usernameField_->text();
    // Checks run from the top field down, and the reserved names are looked up only once the
    // length is accepted. Nothing is sent until they have passed.
    if (text::characterCount(username) < text::shortest) {
        lobby::showOk(outside_.dialogs, "Username must be at least 3 characters long.", kCorrect);
        return;
    }
    if (text::isReservedName(username)) {
        lobby::showOk(outside_.dialogs, "Can't use that name.", "Hey!");
        return;
    }
    if (!emailAndPasswordAccepted()) return;
    // Remembers which action was asked for, so that accountCallback can name the analytics event.
    // The service call itself is picked by createMode_.
    creatingAccount = true;
    startRequest("Creating account...");
}

void EmailCreateOrLogin::signInTriggered() {
    if (!emailAndPasswordAccepted()) return;
    creatingAccount = false;
    startRequest("Signing in...");
}

void EmailCreateOrLogin::setControlsEnabled(bool enabled) {
    for (engine::Button* button : {createBtn_.get(), signInBtn_.get(), existingUserBtn_.get(),
                                   createAccountBtn_.get(), backBtn_.get()})
        button->setEnabled(enabled);
    for (engine::TextInput* input : {usernameField_.get(), emailField_.get(), passwordField_.get()})
        input->setEnabled(enabled);
}

// Called once the input has passed its checks. The toast and the disabled controls last until
// accountCallback undoes both.
void EmailCreateOrLogin::startRequest(const std::string& toast) {
    requesting_ = outside_.dialogs.requestToast(toast);
    setControlsEnabled(false);
    // A second attempt gets a new time-out; the one before is destroyed and taken off the screen
    // so that they don't pile up.
    if (timeout_) {
        timeout_->destroy();
        timeout_->removeFromParent();
    }
    timeout_ = gameService_.timeoutHelper(assets_.store().getTexture("connectionErrorBtn"));
    addChild(timeout_);
    // A retry calls sendRequest directly, without going through the push wait again. It sits where
    // the action button is, at 730.
    timeout_->start(static_cast<int>(kMiddleX), static_cast<int>(kActionTop),
                    bind([this] { sendRequest(); }));
    // Drops a wait left from an earlier attempt, which could otherwise send a request of its own
    // beside the new one.
    waitForPush_.cancel();
    waitForPush_ = sendAfterPushWait(device_.timers, store_, bind([this] { sendRequest(); }));
}

void EmailCreateOrLogin::sendRequest() {
    // A retry adds a client and keeps the earlier ones, which may still have a call out; they are
    // freed with the screen.
    clients_.push_back(gameService_.databaseHelper());
    auto reply = bind([this](const amf::Value& value) { accountCallback(value); });
    // The fields are read at sending time, not at the press. They hold the checked values because
    // startRequest disabled both the inputs and the mode buttons.
    if (createMode_) {
        clients_.back()->createUserAccount(reply, usernameField_->text(), emailField_->text(),
                                           passwordField_->text());
    } else {
        clients_.back()->loginWithEmailFunction(reply, emailField_->text(), passwordField_->text());
    }
}

void EmailCreateOrLogin::accountCallback(const amf::Value& reply) {
    // These three steps come before the reply is looked at, so the form is usable again whichever
    // branch follows.
    if (timeout_) timeout_->cancel();
    requesting_.end();
    setControlsEnabled(true);
    // A refusal comes as "error" followed by the text to show. It has to be caught before the id
    // is read, as accountIdOf would turn that word into 0 and the service's own text would be
    // lost.
    if (reply[0].isString() && reply[0].asString() == "error") {
        lobby::showOk(outside_.dialogs, service_records::textOf(reply[1]), "error");
        return;
    }
    const std::int64_t uid = accountIdOf(reply[0]);
    if (uid > 0) {
        // The profile is written before the screen changes, because IndexScreen reads the uid from
        // this store for its first check-in.
        store_.set(keys::uid, uid);
        store_.set(keys::username, service_records::textOf(reply[1]));
        store_.set(keys::signedInWithEmail, true);
        gameWide_.coins.init();
        gameWide_.analytics.trackEvent(creatingAccount ? "CreateAccount" : "SignIn", "withEmail");
        owner().showScreen(RootClass::screen_IndexScreen);
        return;
    }
    // An id of 0 or below lands here, with a message to suit the mode. The typed text stays in the
    // fields for another try.
    if (createMode_) {
        lobby::showOk(outside_.dialogs, accountCreationError, "Error");
    } else {
        lobby::showOk(outside_.dialogs, "Check your internet connection", "Error");
    }
}

bool EmailCreateOrLogin::onBackKey() {
    goBack();
    return true;
}

void EmailCreateOrLogin::goBack() { owner().showScreen(RootClass::screen_InitScreen); }

}  // namespace veltrino::app
