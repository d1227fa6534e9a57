/*
 * Lists the player's Facebook friends, narrows them by a search text and starts a game with the
 * one tapped. build() asks the Graph service for the friends, and friendsCallback() turns the
 * reply into friends_, sorts and saves it, then opens the search field. applyFilter() derives
 * shown_ and the visible rows from friends_, and friendSelected() looks the tapped row up in
 * shown_. An error reply leads through a new login back to the same request.
 */
#include "app/Screens/StartGameFacebookFriends.h"

#include <algorithm>
#include <cctype>

#include "app/Screens/LobbyWidgets.h"
#include "app/core/RootClass.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/model/CurrentGameManager.h"
#include "app/model/GameEntry.h"
#include "app/platform/AlertDialogs.h"
#include "app/platform/FacebookService.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/StageViewport.h"
#include "engine/screens/ScreenNavigator.h"

namespace veltrino::app {

namespace {

constexpr float kListTop = 430.f;

// Goes through unsigned char because std::tolower is undefined for negative values, which bytes of
// accented letters can be. It works byte by byte, so in the default C locale such letters keep
// their case.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A missing key, a value that is not text, or an item that is not an object gives an empty string
// rather than an exception.
std::string memberText(const nlohmann::json& item, const char* key) {
    const auto found = item.find(key);
    return found != item.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A Graph error names its code as a number or a text; an empty one does not count.
bool hasErrorCode(const nlohmann::json& body) {
    // contains() has to come before the lookup, since operator[] on a const json must not be given
    // a missing key. A code of 5 or "5" counts; "", null or no code at all does not.
    if (!body.is_object() || !body.contains("error") || !body["error"].is_object()) return false;
    const auto code = body["error"].find("code");
    if (code == body["error"].end()) return false;
    if (code->is_string()) return !code->get<std::string>().empty();
    return code->is_number();
}

ProfileValue friendsValue(const std::vector<OpponentData>& friends) {
    ProfileValue::Array saved;
    for (const OpponentData& f : friends)
        saved.emplace_back(ProfileValue::Record{
            {"fbid", f.fbid}, {"name", f.name}, {"firstname", f.firstname}, {"icon", f.icon}});
    return saved;
}

}  // namespace

StartGameFacebookFriends::StartGameFacebookFriends(const GameAssets& assets,
                                                   const GameServiceAccess& gameService,
                                                   const DeviceServices& device, ProfileStore& store,
                                                   const OutsideServices& outside, const GameWide& gameWide)
    : assets_(assets),
      gameService_(gameService),
      device_(device),
      store_(store),
      outside_(outside),
      gameWide_(gameWide) {}

StartGameFacebookFriends::~StartGameFacebookFriends() = default;

void StartGameFacebookFriends::initialize() {
    gameWide_.analytics.trackPageView(RootClass::screen_StartGameFacebookFriends);
}

void StartGameFacebookFriends::build() {
    auto back = lobby::addButton(*this, assets_, "logoBackBtn", 130.f, 40.f);
    connections_.emplace_back(back->triggered().connect([this] { onBackKey(); }));
    lobby::addCoinCounter(*this, RootClass::screen_StartGameFacebookFriends, assets_, gameService_, device_,
                          store_, outside_.dialogs, gameWide_.coins);
    lobby::addLabel(*this, assets_, "heading", "Facebook friends", 190.f, lobby::headingSize, true);
    lobby::addLabel(*this, assets_, "filterPrompt", "Search friends", 270.f, lobby::smallSize);
    filterField_ = lobby::addField(*this, assets_, device_.keyboard, juggler(), "filterField",
                                   "Search friends", 0, 320.f);
    // Stays off until the friends have arrived, as there is nothing to search before that.
    filterField_->setEnabled(false);
    connections_.emplace_back(filterField_->changed().connect([this] { applyFilter(); }));
    // The list takes what is left of the stage below kListTop, less 30 at the bottom. It gets the
    // image source as well, since its rows name their icons by address.
    list_ = std::make_shared<engine::ListView>(
        engine::kStageWidth - 40.f, engine::kStageHeight - kListTop - 30.f,
        engine::WidgetFonts{assets_.RobotoRegularFont(), assets_.RobotoBoldFont()}, &outside_.images);
    list_->setPosition(20.f, kListTop);
    list_->setName("friendsList");
    addChild(list_);
    connections_.emplace_back(list_->selectionChanged().connect([this] { friendSelected(); }));
    loading_ = lobby::addLabel(*this, assets_, "loading", "Loading friends...", engine::kStageHeight / 2.f);

    const FacebookService* facebook = outside_.facebook;
    if (facebook != nullptr && facebook->isSupported() && facebook->isLoggedIn()) {
        requestFriends();
    } else {
        outside_.dialogs.toast("Facebook error.");
    }
}

void StartGameFacebookFriends::requestFriends() {
    outside_.facebook->graphRequest("me/friends", "GET", {{"fields", "id,name,first_name"}},
                                    bind([this](const GraphReply& reply) { friendsCallback(reply); }));
}

void StartGameFacebookFriends::friendsCallback(const GraphReply& reply) {
    const nlohmann::json& body = reply.body;
    if (body.is_object() && body.contains("data") && body["data"].is_array()) {
        // A request can be repeated after a new login, so the earlier friends are dropped instead
        // of added to.
        friends_.clear();
        for (const nlohmann::json& item : body["data"]) {
            OpponentData f;
            f.fbid = memberText(item, "id");
            f.name = memberText(item, "name");
            f.firstname = memberText(item, "first_name");
            f.icon = outside_.facebook->pictureAddress(f.fbid);
            friends_.push_back(std::move(f));
        }
        // By character codes: capitals before small letters.
        std::stable_sort(friends_.begin(), friends_.end(),
                         [](const OpponentData& a, const OpponentData& b) { return a.name < b.name; });
        // Saves the whole sorted list, before any search text narrows it.
        store_.set(profile_keys::fbFriendsArr, friendsValue(friends_));
        loading_->setVisible(false);
        filterField_->setEnabled(true);
        // Fills the list for the first time; with the search field empty, all friends match.
        applyFilter();
    } else if (hasErrorCode(body)) {
        reauthorise();
    }
}

void StartGameFacebookFriends::reauthorise() {
    outside_.dialogs.toast("FB Error: Re-authorizing Facebook connect...");
    FacebookService& facebook = *outside_.facebook;
    // The old login is closed first, so that login() starts a new one. The friends are asked for
    // again only if that login succeeds, so another error brings another login, not a bare repeat
    // of the request.
    facebook.closeLogin();
    facebook.login({"email"}, bind([this](const FacebookLogin& login) {
                       if (login.outcome == FacebookLogin::Outcome::LoggedIn) requestFriends();
                   }));
}

void StartGameFacebookFriends::applyFilter() {
    // Both sides are lowered, so "an" finds "Anna" and "Joan". An empty text is found at position
    // 0 of any name and lets everyone through.
    const std::string wanted = lowered(filterField_->text());
    shown_.clear();
    std::vector<engine::ListItem> items;
    for (const OpponentData& f : friends_) {
        if (lowered(f.name).find(wanted) == std::string::npos) continue;
        // shown_ and items grow together, one entry each per match, so row i of the list is always
        // shown_[i]. friendSelected() relies on this; skip or reorder one and the wrong friend
        // gets the game.
        shown_.push_back(f);
        engine::ListItem item;
        item.label = f.name;
        item.iconUrl = f.icon;
        item.accessory = assets_.store().getTexture("arrowCircle");
        items.push_back(std::move(item));
    }
    list_->setItems(std::move(items));
}

void StartGameFacebookFriends::friendSelected() {
    const std::optional<std::size_t> index = list_->selectedIndex();
    // Covers a change that leaves nothing selected, and an index past the filtered friends: with
    // three shown, only 0 to 2 go on.
    if (!index || *index >= shown_.size()) return;
    device_.sounds.play("click");
    // A friend has no account id and no username here; the game waits for them on the service.
    const std::string_view next = startNewGame(gameWide_.game, shown_[*index]);
    // By now startNewGame() has been given the friend and has answered with the screen to show, so
    // the move comes last.
    gameWide_.analytics.trackEvent("StartGame", "FromFacebookFriends");
    owner().showScreen(next);
}

// Returns to the choice of opponent, not to the games list; the back button at the top calls this
// as well.
bool StartGameFacebookFriends::onBackKey() {
    owner().showScreen(RootClass::screen_ChooseOpponent);
    return true;
}

}  // namespace veltrino::app
