/*
 * Finds an opponent by typed username and starts a game against them. A tap on the search button
 * runs the local checks, locks the widgets, shows a toast, starts the timeout helper and sends the
 * query; the reply undoes that waiting state before it is judged. A found user is handed to
 * startNewGame, which names the screen to go to next. The timeout helper is given the same send
 * step, so a repeated query reads the field again, which stays locked until a reply arrives.
 */
#include "app/Screens/StartGameUsernames.h"

#include "app/Screens/LobbyWidgets.h"
#include "app/core/RootClass.h"
#include "app/helpers/account/AccountText.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/ServiceRecords.h"
#include "app/helpers/service/TimeoutHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/model/CurrentGameManager.h"
#include "app/model/GameEntry.h"
#include "app/platform/AlertDialogs.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/StageViewport.h"
#include "engine/screens/ScreenNavigator.h"

namespace veltrino::app {

namespace {

constexpr float kMiddleX = engine::kStageWidth / 2.f;
constexpr float kFieldTop = 380.f;
constexpr float kSearchTop = 510.f;

}  // namespace

StartGameUsernames::StartGameUsernames(const GameAssets& assets, const GameServiceAccess& gameService,
                                       const DeviceServices& device, ProfileStore& store,
                                       const OutsideServices& outside, const GameWide& gameWide)
    : assets_(assets),
      gameService_(gameService),
      device_(device),
      store_(store),
      outside_(outside),
      gameWide_(gameWide) {}

StartGameUsernames::~StartGameUsernames() {
    // The helper exists only once a search has passed the checks, hence the test. It is told to
    // destroy itself here rather than left to the release of the pointer.
    if (timeout_) timeout_->destroy();
}

void StartGameUsernames::initialize() {
    gameWide_.analytics.trackPageView(RootClass::screen_StartGameUsernames);
}

// The search button and the field are kept as members because setEditable switches them together;
// the other widgets need no later access.
void StartGameUsernames::build() {
    auto back = lobby::addButton(*this, assets_, "logoBackBtn", 130.f, 40.f);
    connections_.emplace_back(back->triggered().connect([this] { onBackKey(); }));
    lobby::addCoinCounter(*this, RootClass::screen_StartGameUsernames, assets_, gameService_, device_, store_,
                          outside_.dialogs, gameWide_.coins);
    lobby::addLabel(*this, assets_, "heading", "Search by username", 190.f, lobby::headingSize, true);
    lobby::addLabel(*this, assets_, "searchPrompt", "username", kFieldTop - 70.f, lobby::smallSize);
    searchField_ = lobby::addField(*this, assets_, device_.keyboard, juggler(), "searchField", "username",
                                   searchLimit, kFieldTop);
    searchBtn_ = lobby::addButton(*this, assets_, "searchByUsernameBtn", kMiddleX, kSearchTop);
    connections_.emplace_back(searchBtn_->triggered().connect([this] { searchTriggered(); }));
}

// Returning true reports the key as handled. The back button in build calls this too, so both ways
// out lead to the same screen.
bool StartGameUsernames::onBackKey() {
    owner().showScreen(RootClass::screen_ChooseOpponent);
    return true;
}

void StartGameUsernames::setEditable(bool editable) {
    searchBtn_->setEnabled(editable);
    searchField_->setEnabled(editable);
}

// The refusals come before anything is locked or sent, so after a message the player can correct
// the text at once.
void StartGameUsernames::searchTriggered() {
    const std::string wanted = searchField_->text();
    if (wanted == store_.text(profile_keys::username)) {
        lobby::showOk(outside_.dialogs, "Can't use your own name.", "Hey!");
        return;
    }
    if (account_text::isReservedName(wanted)) {
        lobby::showOk(outside_.dialogs, "Can't use that name.", "Hey!");
        return;
    }
    // Length is measured by characterCount, not by the size of the string, which counts bytes: a
    // two-letter name with accents can take four bytes in UTF-8.
    if (account_text::characterCount(wanted) < account_text::shortest) {
        lobby::showOk(outside_.dialogs, "Usernames are at least 3 characters", "Whoops...");
        return;
    }
    setEditable(false);
    searching_ = outside_.dialogs.requestToast("Searching for username...");
    // A helper from an earlier search is destroyed and taken off the screen first, otherwise a
    // second search would leave two of them among the children.
    if (timeout_) {
        timeout_->destroy();
        timeout_->removeFromParent();
    }
    timeout_ = gameService_.timeoutHelper(assets_.store().getTexture("connectionErrorBtn"));
    addChild(timeout_);
    timeout_->start(static_cast<int>(kMiddleX), static_cast<int>(kSearchTop), bind([this] { sendSearch(); }));
    sendSearch();
}

void StartGameUsernames::sendSearch() {
    // Each attempt gets its own client, and the list is not emptied, so a client whose reply is
    // still awaited stays alive as long as the screen does.
    clients_.push_back(gameService_.databaseHelper());
    clients_.back()->getUserInfoByUsername(bind([this](const amf::Value& reply) { searchCallback(reply); }),
                                           searchField_->text());
}

void StartGameUsernames::searchCallback(const amf::Value& reply) {
    // Waiting ends the same way for both outcomes, so a failed search leaves the field and button
    // usable for the next one.
    timeout_->cancel();
    searching_.end();
    setEditable(true);
    // Anything but a list of user records counts as nobody found.
    if (!reply.isArray() || reply.size() == 0) {
        lobby::showOk(outside_.dialogs, "Couldn't find that username.", "Whoops...");
        return;
    }
    // Just the first record of the reply is used, even if there are more.
    const std::string_view next = startNewGame(gameWide_.game, service_records::userFromAmf(reply[0]));
    gameWide_.analytics.trackEvent("StartGame", "FromUsername");
    owner().showScreen(next);
}

}  // namespace veltrino::app
