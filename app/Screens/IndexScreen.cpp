/*
 * Runs the lobby: it checks in with the service, shows the returned games as a list and opens the
 * one the player picks. build lays out the widgets, hooks up the refresh triggers and sends the
 * first check-in; later ones come from app activation, notifications or a retry. Each usable reply
 * passes through checkGamesCallback, which updates the stored coin state, the list and the version
 * prompt in that order. games_ and the list rows share their indexes, which is how a selected row
 * finds its game.
 */
#include "app/Screens/IndexScreen.h"

#include <array>

#include "app/Screens/GamesList.h"
#include "app/Screens/LobbyWidgets.h"
#include "app/core/DateText.h"
#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/push/PushNotificationHelper.h"
#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/ServiceRecords.h"
#include "app/helpers/service/TimeoutHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/model/CurrentGameManager.h"
#include "app/model/GameEntry.h"
#include "app/objects/CoinsDisplayObject.h"
#include "app/platform/AlertDialogs.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/StageViewport.h"
#include "engine/platform/AppActivation.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Platform.h"
#include "engine/screens/ScreenNavigator.h"

namespace veltrino::app {

namespace keys = profile_keys;

namespace {

constexpr float kMiddleX = engine::kStageWidth / 2.f;
constexpr float kListTop = 330.f;
constexpr float kListHeight = 740.f;
// Rows without a picture step through these by index, and showGames wraps at the last one, so its
// limit of 3 has to follow the size of this array.
constexpr std::array<const char*, 4> kSmileys{"squareSmileyOrange", "squareSmileyBlue", "squareSmileyRed",
                                              "squareSmileyYellow"};
constexpr const char* kDemoTitle = "Hey! Using Veltrino DemoMode";

}  // namespace

const char* const IndexScreen::updateMessage =
    "Please take a second and update Veltrino.<br/><br/>I don't always require every update, but sometimes I "
    "make changes that break the game when you play with a friend who has the update and you don't.<br/><br/>"
    "Please update quickly, it only takes a few seconds, and it lets me keep improving the game. Updates are "
    "free anyway!";

IndexScreen::IndexScreen(const GameAssets& assets, const GameServiceAccess& gameService,
                         const DeviceServices& device, ProfileStore& store, const OutsideServices& outside,
                         const GameWide& gameWide)
    : assets_(assets),
      gameService_(gameService),
      device_(device),
      store_(store),
      outside_(outside),
      gameWide_(gameWide) {}

IndexScreen::~IndexScreen() {
    // The push helper is shared by the whole game and holds a function that calls this screen, so
    // it is cleared here. The flag keeps a screen that never set it, as on iOS, from wiping it.
    if (refreshRegistered_) gameWide_.push.handleRefreshFunction = nullptr;
    if (timeout_) timeout_->destroy();
}

// Gives 0 when no uid is stored.
std::int64_t IndexScreen::myUid() const { return store_.integer(keys::uid).value_or(0); }

void IndexScreen::initialize() { gameWide_.analytics.trackPageView(RootClass::screen_IndexScreen); }

void IndexScreen::build() {
    // Built before the logo, which is placed by the counter's left edge.
    coins_ = lobby::addCoinCounter(*this, RootClass::screen_IndexScreen, assets_, gameService_, device_,
                                   store_, outside_.dialogs, gameWide_.coins);
    lobby::addLogoBesideCounter(*this, assets_, coins_->bounds(this).x, 20.f, 0.55f);
    auto newGame = lobby::addButton(*this, assets_, "newGameBtn", 190.f, 146.f);
    auto settings = lobby::addButton(*this, assets_, "settingsBtn", 530.f, 146.f);
    // These two connections have members of their own, apart from connections_, so that each can
    // be cut when its button leaves the screen.
    newGameConnection_ = newGame->triggered().connect([this] { newGameBtnTriggered(); });
    settingsConnection_ = settings->triggered().connect([this] { settingsBtnTriggered(); });
    lobby::addLabel(*this, assets_, "heading", "Current Games", 250.f, lobby::headingSize, true);

    list_ = std::make_shared<engine::ListView>(
        engine::kStageWidth - 40.f, kListHeight,
        engine::WidgetFonts{assets_.RobotoRegularFont(), assets_.RobotoBoldFont()}, &outside_.images);
    // 20 units of margin on the left match the 40 taken off the width. The list runs from 330 to
    // 1070, and the social buttons follow at 1090.
    list_->setPosition(20.f, kListTop);
    list_->setName("gamesList");
    addChild(list_);
    connections_.emplace_back(list_->selectionChanged().connect([this] { gameSelected(); }));
    status_ = lobby::addLabel(*this, assets_, "status", "Loading...", kListTop + 20.f);

    auto facebook = lobby::addButton(*this, assets_, "faceBookBtn", 250.f, kListTop + kListHeight + 20.f);
    auto twitter = lobby::addButton(*this, assets_, "twitterBtn", 470.f, kListTop + kListHeight + 20.f);
    // The page address is read at the press, and the last argument is the verb that completes the
    // demo message.
    connections_.emplace_back(facebook->triggered().connect(
        [this] { socialBtnTriggered("Facebook", outside_.settings.pages.facebookPage, "like"); }));
    connections_.emplace_back(twitter->triggered().connect(
        [this] { socialBtnTriggered("Twitter", outside_.settings.pages.twitterPage, "follow"); }));

    connections_.emplace_back(
        device_.activation.activated().connect([this] { handleRefreshFunctionIndexSide(); }));
    // Every notification may be a turn in one of the games listed here.
    PushNotificationHelper& push = gameWide_.push;
    // On iOS the helper offers a signal, which also plays a sound here; elsewhere it has a single
    // function slot to fill, noted in refreshRegistered_ so that the destructor empties it.
    if (device_.platform.isIos()) {
        connections_.emplace_back(push.remoteNotification.connect([this] {
            device_.sounds.play("success");
            handleRefreshFunctionIndexSide();
        }));
    } else {
        push.handleRefreshFunction = bind([this] { handleRefreshFunctionIndexSide(); });
        refreshRegistered_ = true;
    }

    db_ = gameService_.databaseHelper();
    // The time-out is created and started before the first check-in because checkGamesCallback
    // cancels it without testing for null.
    timeout_ = gameService_.timeoutHelper(assets_.store().getTexture("connectionErrorBtn"));
    addChild(timeout_);
    // Under the status line at the list's top, clear of the heading above it.
    const float retryMiddle = status_->y() + status_->height() + TimeoutHelper::buttonHeight / 2.f + 10.f;
    timeout_->start(static_cast<int>(kMiddleX), static_cast<int>(retryMiddle), bind([this] {
                        // A new client, so the one-check-in-at-a-time guard starts clear.
                        retired_.push_back(std::move(db_));
                        db_ = gameService_.databaseHelper();
                        sendCheckIn();
                    }));
    sendCheckIn();
}

void IndexScreen::handleRefreshFunctionIndexSide() {
    // The triggers are connected in build before db_ is made, so a refresh arriving that early is
    // ignored; build sends its own check-in at the end.
    if (db_) sendCheckIn();
}

// Needs db_ to be set. Both ids are read from the store on each call, so a check-in goes out with
// the current ones.
void IndexScreen::sendCheckIn() {
    auto reply = bind([this](const amf::Value& value) { checkGamesCallback(value); });
    db_->checkIn(reply, myUid(), store_.isSet(keys::fbid) ? store_.text(keys::fbid) : std::string());
}

void IndexScreen::checkGamesCallback(const amf::Value& reply) {
    // The callback isn't told which client answered, so the guard is lifted on the current one and
    // on the retired ones alike. This comes before the reply is judged, so that an unusable one
    // doesn't block the next check-in.
    db_->dbCallInProgress = false;
    for (auto& client : retired_) client->dbCallInProgress = false;
    if (!reply.isArray() || reply.size() == 0) return;  // the time-out offers a retry
    timeout_->cancel();
    // The coin values have to be in the store before the counter is told to update. In the reply,
    // element 0 holds the games, 1 the account rows, 2 and 3 the newest version numbers.
    storeCoinState(reply[1]);
    coins_->updateCheckFromOnline();
    // A selection is an index into the old order and could point at another game once the rows
    // change. If clearing it triggers gameSelected, that returns early on finding no index.
    list_->clearSelection();
    showGames(games_list::inListOrder(service_records::gamesFromAmf(reply[0]), myUid()));
    checkVersion(reply);
}

void IndexScreen::storeCoinState(const amf::Value& accountRows) {
    // Without account rows the stored coin state stays as it is. Otherwise the first row counts,
    // and a value missing from it leaves its stored counterpart alone.
    if (!accountRows.isArray() || accountRows.size() == 0) return;
    const service_records::AccountRow row = service_records::accountRowFromAmf(accountRows[0]);
    if (row.currentFreeCoins) store_.set(keys::currentFreeCoins, *row.currentFreeCoins);
    if (row.coinRegenStartDate) {
        const auto parsed = parseDateText(*row.coinRegenStartDate);
        // parseDateText gives either milliseconds or an error, and the start is stored only in the
        // first case.
        if (const auto* millis = std::get_if<std::int64_t>(&parsed)) {
            store_.set(keys::coinRegenStartDate, DateTime{*millis});
        } else {
            // A text the service should never send: the stored start stays as it was.
            DatabaseHelper::badRes(std::get<DateTextError>(parsed).message);
        }
    }
}

void IndexScreen::showGames(const std::vector<GameRecord>& games) {
    // The rows below are built from games_ in the same order and without skipping, so row n is
    // games_[n]; gameSelected depends on that.
    games_ = games;
    const std::int64_t me = myUid();
    std::vector<engine::ListItem> items;
    items.reserve(games_.size());
    for (const GameRecord& game : games_) {
        engine::ListItem item;
        item.label = games_list::rowLabel(game, me);
        item.iconUrl = games_list::opponentIcon(game, me);
        if (item.iconUrl.empty()) {
            // Blue, red, yellow, orange and round again.
            if (++smileyColorCount > 3) smileyColorCount = 0;
            item.icon = assets_.store().getTexture(kSmileys.at(static_cast<std::size_t>(smileyColorCount)));
        } else {
            // A picture whose address answers with none (a 404) shows a smiley, never a blank tile;
            // the counter stays for the rows without an address.
            const auto next = static_cast<std::size_t>(smileyColorCount + 1) % kSmileys.size();
            item.fallbackIcon = assets_.store().getTexture(kSmileys.at(next));
        }
        // The row goes by its badge, which says what the player can do with the game.
        item.name = std::string(games_list::badgeOf(game, me));
        item.accessory = assets_.store().getTexture(item.name);
        items.push_back(std::move(item));
    }
    list_->setItems(std::move(items));
    // The status line starts as "Loading..." and lies over the top of the list, so it is hidden
    // once there are rows and reused for the empty case.
    if (games_.empty()) {
        status_->setText("No current games.");
        status_->setVisible(true);
    } else {
        status_->setVisible(false);
    }
}

void IndexScreen::checkVersion(const amf::Value& reply) {
    const bool ios = device_.platform.isIos();
    // The service sends one number per platform, and each is compared with the constant for the
    // same platform.
    const std::int64_t newest = service_records::integerOf(reply[ios ? 3 : 2]);
    // An equal number counts as up to date: build 7 stays quiet for 6 and 7 and prompts for 8. The
    // check follows each usable reply, so an old build is prompted again on later refreshes.
    if (newest <= (ios ? RootClass::iOsVNumber : RootClass::androidVNumber)) return;
    const std::string page =
        ios ? outside_.settings.pages.appStorePage : outside_.settings.pages.googlePlayPage;
    // The dialog's callback takes the link opener and a copy of the address instead of this, so it
    // doesn't depend on the screen still being there when the button is pressed.
    engine::LinkOpener& links = outside_.links;
    outside_.dialogs.alert(updateMessage, "Update required.", {"UPDATE NOW"}, false,
                           [&links, page](int /*button*/) { links.openUrl(page); });
}

void IndexScreen::gameSelected() {
    const std::optional<std::size_t> index = list_->selectedIndex();
    // Covers a cleared selection as well as an index beyond the games now held.
    if (!index || *index >= games_.size()) return;
    device_.sounds.play("click");
    // A copy, so the record stays valid even if games_ is replaced or the screen goes while the
    // game is being opened.
    const GameRecord game = games_[*index];
    const std::int64_t me = myUid();
    CurrentGameManager& current = gameWide_.game;
    switch (games_list::groupOf(game, me)) {
        case games_list::Group::ClaimPrize:
            // The inner call sets up the current game and returns the name of the screen to show,
            // so the game is ready before the switch. The turn case works the same way.
            owner().showScreen(openWonGameToClaimPrize(current, game, me));
            return;
        case games_list::Group::YourTurn:
            owner().showScreen(openGameForTurn(current, game, me));
            return;
        case games_list::Group::TheirTurn: {
            // The two remaining groups open nothing; they explain why in a dialog and leave the
            // player on the list.
            const std::string name = games_list::shortName(game, me);
            lobby::showOk(outside_.dialogs, "It's " + name + "'s turn! Tell them to hurry up already!",
                          "Waiting on " + name + ".");
            return;
        }
        case games_list::Group::Finished:
            lobby::showOk(
                outside_.dialogs,
                game.winnerId == me ? "You won this game, its over!" : "You lost this game, its over!",
                "Game over!");
            return;
    }
}

void IndexScreen::newGameBtnTriggered() {
    if (RootClass::exhibitionMode) {
        // The demo plays against a fixed partner: id 1 gets opponent 2, named "exhibitionDemo2",
        // and another id gets opponent 1. This branch comes before the connection test, so a demo
        // game starts even while the check-in is pending.
        const std::int64_t other = RootClass::exhibitionModeId == 1 ? 2 : 1;
        OpponentData demo;
        demo.uid = other;
        demo.username = "exhibitionDemo" + std::to_string(other);
        const std::string_view next = startNewGame(gameWide_.game, std::move(demo));
        gameWide_.analytics.trackEvent("StartGame", "FromExhibition");
        owner().showScreen(next);
        return;
    }
    // While the time-out helper reports a connection attempt, a new game is refused and the button
    // stays connected for a later press.
    if (timeout_->currentyTryingToConnect) {
        lobby::showOk(outside_.dialogs, "Currently connecting to game server.", "Please wait.");
        return;
    }
    // Cut before the switch, so that a second press can't ask for the screen again. The settings
    // button does the same.
    newGameConnection_.disconnect();
    owner().showScreen(RootClass::screen_ChooseOpponent);
}

void IndexScreen::settingsBtnTriggered() {
    if (RootClass::exhibitionMode) {
        lobby::showOk(outside_.dialogs, "Sorry, no changing setting in the Veltrino demo version!",
                      kDemoTitle);
        return;
    }
    settingsConnection_.disconnect();
    owner().showScreen(RootClass::screen_SettingsScreen);
}

void IndexScreen::socialBtnTriggered(const char* network, const std::string& page, const char* demoWhat) {
    // Counted ahead of the demo test, so a press in the demo is tracked although no page opens.
    gameWide_.analytics.trackSocial(network, "viewWeb");
    if (RootClass::exhibitionMode) {
        lobby::showOk(outside_.dialogs,
                      std::string("On the version that's on iTunes this would take you to my page to ") +
                          demoWhat + " it. But I can't have you messing up the demo and leaving the app.",
                      kDemoTitle);
        return;
    }
    outside_.links.openUrl(page);
}

}  // namespace veltrino::app
