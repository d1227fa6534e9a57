/*
 * Plays the Facebook friends list from the opponent choice onwards, with a fake Facebook service
 * and a scripted game service. Each test first queues logins and Graph replies, then opens the
 * choice and taps the Facebook button. With an active login the list loads directly; without one
 * the player is logged in and the game service is told first. The tests follow the list, its
 * filter and a picked friend into CurrentGameManager, and cover an expired login, a failed update
 * and a login that disappears.
 */
#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/model/CurrentGameManager.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/sdl/PixelImage.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/TextInput.h"
#include "tests/app/Screens/lobby_touches.h"
#include "tests/support/scenario/Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace veltrino::support {
namespace {

namespace keys = app::profile_keys;
using ::testing::ElementsAre;
using Outcome = app::FacebookLogin::Outcome;

// Brings the game up signed in as account 12 and goes on to the opponent choice. Tests set the
// Facebook token and queue the replies before calling this, so they are ready when the button is
// tapped.
void openChooseOpponent(Scenario& game) {
    game.store().set(keys::uid, std::int64_t{12});
    game.store().set(keys::signedInWithEmail, true);
    game.service().answer("checkIn",
                          ScriptedGameService::result(amf::Array{amf::Array{}, amf::Array{}, 2, 2}));
    game.startUp();
    game.advance(1.2);
    game.tap(centreOf(game, "newGameBtn"));
    game.advance(1.1);
    ASSERT_EQ(game.screenName(), "ChooseOpponent");
}

// Finds a child of the active screen by name. The name must exist there, since the result is
// dereferenced at once, and a widget of another type makes the cast throw.
template <class Widget>
Widget& child(Scenario& game, std::string_view name) {
    return dynamic_cast<Widget&>(*game.game().root().navigator()->activeScreen()->childByName(name));
}

// The labels in the order the list holds them, so both sorting and filtering show in the result.
std::vector<std::string> rows(Scenario& game) {
    std::vector<std::string> labels;
    for (const auto& item : child<engine::ListView>(game, "friendsList").items())
        labels.push_back(item.label);
    return labels;
}

// Out of order on purpose, with one name in lower case: sorting by character code puts capitals
// first, which gives Anzor, Bob, Zoe, adam. "Anzor" also contains "zo" in its middle, which the
// filter test relies on.
app::GraphReply friends() {
    return FakeFacebookService::data({{"data",
                                       {{{"id", "1"}, {"name", "adam"}, {"first_name", "adam"}},
                                        {{"id", "2"}, {"name", "Zoe"}, {"first_name", "Zoe"}},
                                        {{"id", "3"}, {"name", "Bob"}, {"first_name", "Bob"}},
                                        {{"id", "4"}, {"name", "Anzor"}, {"first_name", "Anzor"}}}}});
}

TEST(FacebookFriends, AnActiveLoginGoesStraightToTheSortedFilteredListAndAPickStartsAGame) {
    Scenario game(Scenario::Backend::Offscreen);
    // A token that is already there counts as an active login, so no login is queued and the only
    // Graph request is the one for friends.
    game.facebook().token = "kept";
    game.facebook().graphReplies.push_back(friends());
    openChooseOpponent(game);
    game.tap(centreOf(game, "findFacebookFriendsBtn"));
    game.advance(1.1);
    ASSERT_EQ(game.screenName(), "StartGameFacebookFriends");
    EXPECT_TRUE(game.service().methods() == std::vector<std::string>{"checkIn"})
        << "no call to the game service";
    ASSERT_EQ(game.facebook().requests.size(), 1u);
    EXPECT_EQ(game.facebook().requests[0].path, "me/friends");
    EXPECT_EQ(game.facebook().requests[0].parameters.at("fields"), "id,name,first_name");
    EXPECT_THAT(rows(game), ElementsAre("Anzor", "Bob", "Zoe", "adam"));
    EXPECT_FALSE(game.see("loading"));
    // The profile store gets the sorted list as well, with all four friends. Anzor is stored
    // first, and the icon address is built from that friend's id, 4.
    const auto* saved = game.store().get(keys::fbFriendsArr).as<app::ProfileValue::Array>();
    ASSERT_TRUE(saved != nullptr && saved->size() == 4u);
    const auto* first = saved->front().as<app::ProfileValue::Record>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first->at("name").as<std::string>(), "Anzor");
    EXPECT_EQ(*first->at("icon").as<std::string>(), "http://graph.test/4/picture");

    const std::filesystem::path file = std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "lobby_friends.png";
    game.savePng(file);
    const sdl::PixelImage shot = sdl::loadPng(file);
    // The point is x 660 and y 495. The check after it sums the distance of red and blue from
    // 0xEF, so a pixel with 239 in both gives 0 and fails.
    const auto arrow = shot.at(20 + 680 - 40, 430 + 65);
    EXPECT_GT(std::abs(arrow[0] - 0xEF) + std::abs(arrow[2] - 0xEF), 20) << "the first row's arrow";

    game.tap(centreOf(game, "filterField"));
    game.type("zo");
    EXPECT_THAT(rows(game), ElementsAre("Anzor", "Zoe")) << "either case, the order kept";
    // Row 1 of the filtered list is Zoe with id 2, while row 1 of the full list would be Bob with
    // id 3. The fbid checked below therefore shows that the pick follows the filtered rows.
    child<engine::ListView>(game, "friendsList").setSelectedIndex(1);
    game.advance(1.1);
    EXPECT_EQ(game.screenName(), "AdvanceStage");
    const app::CurrentGameManager& current = app::CurrentGameManager::getInstance();
    ASSERT_TRUE(current.opponentData);
    EXPECT_EQ(current.opponentData->fbid, "2");
    // A friend is known only by the Facebook id at this point, so the account id stays 0 and the
    // username empty.
    EXPECT_EQ(current.opponentData->uid, 0);
    EXPECT_EQ(current.opponentData->username, "");
    EXPECT_TRUE(current.newGame);
}

TEST(FacebookFriends, AGraphErrorWithACodeLogsInAgainAndAsksAgain) {
    Scenario game;
    game.facebook().token = "stale";
    // Replies are used in the order they were queued: the error answers the first request, then
    // the login succeeds, and the friends answer the repeated request.
    game.facebook().graphReplies.push_back(FakeFacebookService::data({{"error", {{"code", 190}}}}));
    game.facebook().logins.push_back({Outcome::LoggedIn, ""});
    game.facebook().graphReplies.push_back(friends());
    openChooseOpponent(game);
    game.tap(centreOf(game, "findFacebookFriendsBtn"));
    game.advance(1.1);
    EXPECT_THAT(game.dialogs().toasts(), ElementsAre("FB Error: Re-authorizing Facebook connect..."));
    // The stale login is closed once before the new one, and exactly two requests show that the
    // retry happened a single time.
    EXPECT_EQ(game.facebook().closedLogins, 1);
    EXPECT_EQ(game.facebook().requests.size(), 2u);
    EXPECT_THAT(rows(game), ElementsAre("Anzor", "Bob", "Zoe", "adam"));
    EXPECT_TRUE(child<engine::TextInput>(game, "filterField").enabled());
}

TEST(FacebookFriends, WithoutALoginTheChoiceConnectsFacebookAndTellsTheService) {
    Scenario game;
    game.facebook().logins.push_back({Outcome::LoggedIn, ""});
    // The first reply is the player's own profile, fetched after the login; the friends come
    // second, for the list screen.
    game.facebook().graphReplies.push_back(
        FakeFacebookService::data({{"id", "1001"}, {"name", "Zoe Lee"}, {"first_name", "Zoe"}}));
    game.facebook().graphReplies.push_back(friends());
    game.service().answerNext("updateFacebookInfo", ScriptedGameService::result(true));
    openChooseOpponent(game);
    game.tap(centreOf(game, "findFacebookFriendsBtn"));
    // A short step, so that the update is seen as the latest call before the list screen is due.
    game.advance(0.1);
    const auto& call = game.service().calls().back();
    EXPECT_EQ(call.method, "updateFacebookInfo");
    // The account id comes first and the Facebook id second; the fifth argument is the picture
    // address built from the Facebook id.
    EXPECT_EQ(call.arguments.at(0).asInteger(), 12);
    EXPECT_EQ(call.arguments.at(1).asString(), "1001");
    EXPECT_EQ(call.arguments.at(4).asString(), "http://graph.test/1001/picture");
    game.advance(1.1);
    EXPECT_EQ(game.screenName(), "StartGameFacebookFriends");

    Scenario refused;
    refused.facebook().logins.push_back({Outcome::LoggedIn, ""});
    refused.facebook().graphReplies.push_back(FakeFacebookService::data({{"id", "1001"}}));
    // A null reply counts as a failed update, so the player stays on the choice with an error
    // toast even though the login itself worked.
    refused.service().answerNext("updateFacebookInfo", ScriptedGameService::result(nullptr));
    openChooseOpponent(refused);
    refused.tap(centreOf(refused, "findFacebookFriendsBtn"));
    refused.advance(1.1);
    EXPECT_EQ(refused.screenName(), "ChooseOpponent");
    EXPECT_EQ(refused.dialogs().toasts().back(),
              "Error getting Facebook Info. Check your data connection & Try again.");
    EXPECT_FALSE(refused.see("searchByUsernameBtn")) << "only the back button is left";
    refused.back();
    refused.advance(1.1);
    EXPECT_EQ(refused.screenName(), "IndexScreen");
}

TEST(FacebookFriends, WithoutFacebookTheListStaysEmpty) {
    Scenario game;
    game.facebook().token = "kept";
    openChooseOpponent(game);
    game.game().root().navigator()->showScreen(app::RootClass::screen_StartGameFacebookFriends);
    // The screen is requested directly while the token still exists, and the token is gone before
    // the clock moves. The list screen therefore meets the missing login itself, without the
    // choice screen's own login step in between.
    game.facebook().token.clear();
    game.advance(1.1);
    EXPECT_THAT(game.dialogs().toasts(), ElementsAre("Facebook error."));
    EXPECT_TRUE(rows(game).empty());
    // With no friends loaded there is nothing to filter, so the field stays locked, but going back
    // must still work.
    EXPECT_FALSE(child<engine::TextInput>(game, "filterField").enabled());
    game.back();
    game.advance(1.1);
    EXPECT_EQ(game.screenName(), "ChooseOpponent");
}

}  // namespace
}  // namespace veltrino::support
