/*
 * Runs the games list on the index screen against a scripted service and checks how a check-in
 * reply turns into rows, dialogs, stored coins and opened screens. A test describes matches as
 * Game values, wire() and checkInReply() shape them into the service's answer, and openGamesList()
 * signs the player in, registers that answer and starts the game. The order matters because the
 * check-in goes out during start-up. After that the tests read the rows, select one or advance the
 * clock, and those that look at pixels save a PNG from the offscreen backend.
 */
#include "app/Screens/IndexScreen.h"
#include "app/Veltrino.h"
#include "app/core/DateText.h"
#include "app/core/RootClass.h"
#include "app/helpers/push/PushNotificationHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/model/CurrentGameManager.h"
#include "engine/assets/AssetStore.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/sdl/PixelImage.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/scenario/Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace veltrino::support {
namespace {

namespace keys = app::profile_keys;
using ::testing::ElementsAre;

constexpr std::int64_t kMe = 12;

// The defaults describe a running match in which the player is player 1 and the opponent moved
// last, so it is the player's turn. Setting lastTurnById to kMe hands the turn over, and a
// winnerId ends the match.
struct Game {
    std::int64_t id = 1;
    std::int64_t p1uid = kMe, p2uid = 30;
    std::string p2name = "Bob Stone", p2firstname = "Bob", p2username = "bob", p2icon = "";
    std::string p1name = "Me", p1firstname = "Me", p1username = "me";
    std::int64_t lastTurnById = 30;
    // Null means nobody has won yet. With kMe as winner, a null claimedPrize still offers the
    // prize, while 1 turns the row into a finished, won game.
    amf::Value winnerId = nullptr;
    amf::Value claimedPrize = nullptr;
    int gameStage = 2, currentMaxBeats = 11;
    // The last stage each player has been shown. A value below gameStage means the advance still
    // has to be announced: with stage 3 and p2seen 2, player 2 gets the AdvanceStage screen first.
    int p1seen = 2, p2seen = 2;
    int p1lives = 3, p2lives = 2;
};

// The fields are written from the view of players 1 and 2, not of the signed-in player; the game
// has to work out which side is its own from the two uids.
amf::Value wire(const Game& g) {
    return amf::Object{{"id", g.id},
                       {"p1uid", g.p1uid},
                       {"p2uid", g.p2uid},
                       {"p1username", g.p1username},
                       {"p2username", g.p2username},
                       {"p1name", g.p1name},
                       {"p2name", g.p2name},
                       {"p1firstname", g.p1firstname},
                       {"p2firstname", g.p2firstname},
                       {"p1fbid", ""},
                       {"p2fbid", ""},
                       {"p1icon", ""},
                       {"p2icon", g.p2icon},
                       {"p1lives", g.p1lives},
                       {"p2lives", g.p2lives},
                       {"gameStage", g.gameStage},
                       {"currentMaxBeats", g.currentMaxBeats},
                       {"beatsData", amf::Array{}},
                       {"lastTurnById", g.lastTurnById},
                       {"winnerId", g.winnerId},
                       {"claimedPrize", g.claimedPrize},
                       {"p1GameStageAdvanceSeen", g.p1seen},
                       {"p2GameStageAdvanceSeen", g.p2seen}};
}

// The reply is positional: games, account row, Android build, iOS build. The default build numbers
// ask for no update, and the empty account array carries no stored values to change.
amf::Value checkInReply(const std::vector<Game>& games, amf::Value account = amf::Array{}, int android = 2,
                        int ios = 2) {
    amf::Array list;
    for (const Game& g : games) list.dense.push_back(wire(g));
    return amf::Array{amf::Value(list), std::move(account), android, ios};
}

// A signed-in player whose games list has slid in and answered its check-in.
void openGamesList(Scenario& game, const amf::Value& reply) {
    // Both keys must be in the store before startUp(), so that the game opens the list for a known
    // player.
    game.store().set(keys::uid, kMe);
    game.store().set(keys::signedInWithEmail, true);
    game.service().answer("checkIn", ScriptedGameService::result(reply));
    game.startUp();
    // Enough time for the screen to slide in and for the reply to be handled, so callers can read
    // the rows at once.
    game.advance(1.2);
    ASSERT_EQ(game.screenName(), "IndexScreen");
}

engine::ListView& gamesList(Scenario& game) {
    // The cast gives null for a missing child as well as for one of another type, and both end in
    // the exception below.
    auto* list = dynamic_cast<engine::ListView*>(
        game.game().root().navigator()->activeScreen()->childByName("gamesList"));
    if (list == nullptr) throw std::logic_error("no games list");
    return *list;
}

std::vector<std::string> rowLabels(Scenario& game) {
    std::vector<std::string> labels;
    for (const auto& item : gamesList(game).items()) labels.push_back(item.label);
    return labels;
}

// Regions can share one texture, so the origin within it is compared too. An empty region counts
// as not showing the picture.
bool showsTexture(const std::optional<engine::TextureRegion>& shown, Scenario& game, std::string_view name) {
    const engine::TextureRegion& wanted = game.game().root().gameAssets().store().getTexture(name);
    return shown && shown->texture == wanted.texture && shown->x == wanted.x && shown->y == wanted.y;
}

// The reply lists games 1 to 6 and the rows come out as 4, 3, 6, 2, 1, 5: prizes to claim, then
// the player's turn, the opponent's turn and finished games. Within a group the reply's order
// stays, which is why 3 comes before 6 and 1 before 5.
TEST(GamesList, ChecksInAndListsClaimPrizeYourTurnTheirTurnAndFinishedGamesEachInReplyOrder) {
    Game lost{.id = 1, .p2name = "Lost To", .lastTurnById = kMe, .winnerId = 30};
    // With every name empty the row falls back to "RandomOpponent".
    Game theirs{.id = 2, .p2name = "", .p2firstname = "", .p2username = "", .lastTurnById = kMe};
    Game yours{.id = 3, .p2name = "Yours One"};
    Game prize{.id = 4, .p2name = "Prize", .winnerId = kMe};
    Game wonClaimed{.id = 5, .p2name = "Won Claimed", .winnerId = kMe, .claimedPrize = 1};
    // The full name is empty but the first name is still "Bob", and the row shows "yours2": for
    // the label, the username comes next after the full name.
    Game yours2{.id = 6, .p2name = "", .p2username = "yours2", .p2icon = "http://pics.test/6.png"};
    Scenario game;
    openGamesList(game, checkInReply({lost, theirs, yours, prize, wonClaimed, yours2}));

    const auto& call = game.service().calls().at(0);
    EXPECT_EQ(call.method, "checkIn");
    // The check-in identifies the player by the stored uid, sent as the first argument.
    EXPECT_EQ(call.arguments.at(0).asInteger(), kMe);
    EXPECT_THAT(rowLabels(game), ElementsAre("Prize\nStage 2\n11 Beats", "Yours One\nStage 2\n11 Beats",
                                             "yours2\nStage 2\n11 Beats", "RandomOpponent\nStage 2\n11 Beats",
                                             "Lost To\nStage 2\n11 Beats", "Won Claimed\nStage 2\n11 Beats"));
    const auto& items = gamesList(game).items();
    EXPECT_TRUE(showsTexture(items[0].accessory, game, "claimPrizeBtn"));
    EXPECT_TRUE(showsTexture(items[1].accessory, game, "yourTurnBtn"));
    EXPECT_TRUE(showsTexture(items[3].accessory, game, "theirTurnBtn"));
    EXPECT_TRUE(showsTexture(items[4].accessory, game, "youLostBtn"));
    EXPECT_TRUE(showsTexture(items[5].accessory, game, "youWonBtn"));
    const auto theirRow = game.see("theirTurnBtn");
    ASSERT_TRUE(theirRow) << "a row goes by its badge";
    EXPECT_EQ(items[3].name, "theirTurnBtn");
    // Players without a picture get the smileys in turn: blue, red, (a picture), yellow, orange, blue.
    EXPECT_TRUE(showsTexture(items[0].icon, game, "squareSmileyBlue"));
    EXPECT_TRUE(showsTexture(items[1].icon, game, "squareSmileyRed"));
    EXPECT_FALSE(items[2].icon);
    // A row with a picture address carries no icon of its own at this point, only the address to
    // load from.
    EXPECT_EQ(items[2].iconUrl, "http://pics.test/6.png");
    EXPECT_TRUE(showsTexture(items[3].icon, game, "squareSmileyYellow"));
    EXPECT_TRUE(showsTexture(items[4].icon, game, "squareSmileyOrange"));
    EXPECT_FALSE(game.see("status")) << "the status goes once there are games";
    EXPECT_EQ(game.dialogs().open(), nullptr);
}

TEST(GamesList, APictureWhoseAddressAnswersNoneShowsASmileyNotABlankTile) {
    Scenario game(Scenario::Backend::Offscreen);
    openGamesList(game, checkInReply({Game{.p2icon = "http://pics.test/gone.png"}}));
    // Gives the request for the picture time to go out and come back without one; the row must
    // have an icon by then.
    game.advance(0.2);
    ASSERT_THAT(game.service().urls(), ::testing::Contains("http://pics.test/gone.png"));
    EXPECT_TRUE(gamesList(game).rendererAt(0)->hasIcon());
    const std::filesystem::path file =
        std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "lobby_games_list_missing_picture.png";
    game.savePng(file);
    // The first smiley, blue, where the placeholder's grey would be.
    const sdl::PixelImage shot = sdl::loadPng(file);
    const auto* pixel = shot.at(20 + 20 + 50, 330 + 65);
    // A grey placeholder has nearly equal red and blue, so a lead of more than 60 for blue can
    // come from the smiley but not from the blank tile.
    EXPECT_GT(pixel[2] - pixel[0], 60) << "red " << int(pixel[0]) << ", blue " << int(pixel[2]);
}

// An empty reply is a valid answer: the status line stays and carries the message, and the list
// holds no rows.
TEST(GamesList, AReplyWithoutGamesSaysSo) {
    Scenario game;
    openGamesList(game, checkInReply({}));
    EXPECT_EQ(game.labelText("status"), "No current games.");
    EXPECT_TRUE(gamesList(game).items().empty());
}

TEST(GamesList, TheAccountRowSetsTheStoredCoinsAndNullOrMalformedValuesLeaveThemAsTheyWere) {
    // Five minutes back, so the counter's regeneration that follows credits nothing.
    constexpr std::int64_t kFiveMinutes = 5 * 60'000;
    {
        Scenario game;
        const std::int64_t start = game.clock().wallMillis() - kFiveMinutes;
        openGamesList(game, checkInReply({}, amf::Array{amf::Object{
                                                 {"currentFreeCoins", 7},
                                                 {"coinRegenStartDate", app::formatDateText(start, 60)}}}));
        EXPECT_EQ(game.store().integer(keys::currentFreeCoins), 7);
        ASSERT_TRUE(game.store().dateTime(keys::coinRegenStartDate));
        // The date travels as text with whole seconds, so the milliseconds are lost on the way:
        // 1234567 comes back as 1234000.
        EXPECT_EQ(game.store().dateTime(keys::coinRegenStartDate)->millis, start / 1000 * 1000);
    }
    Scenario game;
    const app::DateTime start{game.clock().wallMillis() - kFiveMinutes};
    // These values are in the store before the reply arrives. A null coin count and a date with
    // day 44 must leave both untouched, and neither may stop the game in the same reply from being
    // listed.
    game.store().set(keys::currentFreeCoins, 4);
    game.store().set(keys::coinRegenStartDate, start);
    openGamesList(game,
                  checkInReply({Game{}}, amf::Array{amf::Object{{"currentFreeCoins", nullptr},
                                                                {"coinRegenStartDate", "Tue Mar 44 2014"}}}));
    EXPECT_EQ(game.store().integer(keys::currentFreeCoins), 4);
    EXPECT_EQ(game.store().dateTime(keys::coinRegenStartDate), start);
    EXPECT_EQ(gamesList(game).items().size(), 1u) << "the game is listed all the same";
}

TEST(GamesList, AHugeMalformedDateIsTracedCut) {
    // Declared before the game, so it also catches lines traced during start-up.
    TraceCapture trace;
    Scenario game;
    // The month is 1 << 20 letters long, about a megabyte. The text is rejected as a date, and the
    // line reporting it has to stay within the limit and not carry the whole value.
    openGamesList(
        game,
        checkInReply({}, amf::Array{amf::Object{{"coinRegenStartDate", "Tue " + std::string(1 << 20, 'M') +
                                                                           " 4 09:05:07 GMT+0100 2014"}}}));
    EXPECT_TRUE(trace.contains("malformed date text"));
    for (const std::string& line : trace.lines()) EXPECT_LE(line.size(), engine::kMaxTraceLine);

    trace.clear();
    // The same limit applied to a direct call: the line is cut, and its end names the full size,
    // 1048576 bytes.
    engine::trace(std::string(1 << 20, 'y'));
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_LE(trace.lines()[0].size(), engine::kMaxTraceLine);
    EXPECT_THAT(trace.lines()[0], testing::EndsWith("(1048576 bytes)"));
}

TEST(GamesList, AnOlderBuildOnThisPlatformIsAskedToUpdateWithEveryReply) {
    Scenario game;
    // The Android number is 3 here while the iOS one stays at 2; on this platform the first is the
    // one that counts, and the update button leads to the Google Play page.
    openGamesList(game, checkInReply({}, amf::Array{}, 3, 2));
    ASSERT_NE(game.dialogs().open(), nullptr);
    EXPECT_EQ(game.dialogs().open()->title, "Update required.");
    EXPECT_THAT(game.dialogs().open()->buttons, ElementsAre("UPDATE NOW"));
    EXPECT_FALSE(game.dialogs().open()->dismissable);
    game.dialogs().press("UPDATE NOW");
    EXPECT_THAT(game.links().urls(), ElementsAre("http://127.0.0.1:8090/pages/google-play"));

    // Going inactive and active again stands for a trip to the background. The check-in goes out
    // within the next frame, and its reply raises the dialog anew.
    game.activation().setActive(false);
    game.activation().setActive(true);
    game.advance(Scenario::kFrame);
    EXPECT_EQ(game.service().calls().size(), 2u) << "coming back to the foreground checks in again";
    ASSERT_NE(game.dialogs().open(), nullptr);
    EXPECT_EQ(game.dialogs().open()->title, "Update required.");

    // The open dialog is answered first, so the one found afterwards must come from the new reply.
    game.dialogs().press("UPDATE NOW");
    // The list installs this function while it is shown, and calling it does what an arriving push
    // would do. Leaving the list has to clear it, or a later push would call into a screen that is
    // gone.
    app::PushNotificationHelper::getInstance().handleRefreshFunction();
    game.advance(Scenario::kFrame);
    EXPECT_EQ(game.service().calls().size(), 3u) << "a push notification checks in again";
    EXPECT_EQ(game.dialogs().open()->title, "Update required.");

    game.game().root().navigator()->showScreen(app::RootClass::screen_SettingsScreen);
    game.advance(1.1);
    EXPECT_FALSE(app::PushNotificationHelper::getInstance().handleRefreshFunction)
        << "the games list took its refresh with it";

    Scenario other;
    openGamesList(other, checkInReply({}, amf::Array{}, 2, 3));
    EXPECT_EQ(other.dialogs().open(), nullptr) << "only the other platform has a newer build";
}

TEST(GamesList, TappingAGameOpensItByWhatThePlayerCanDoWithIt) {
    Game yoursSeen{.id = 31};
    // The signed-in player is player 2 here, so the opponent's name, uid and lives have to come
    // from the p1 fields.
    Game yoursNewStage{.id = 32,
                       .p1uid = 30,
                       .p2uid = kMe,
                       .p2name = "Me",
                       .p1name = "Ann Lee",
                       .p1firstname = "Ann",
                       .p1username = "ann",
                       .gameStage = 3,
                       .p1seen = 3,
                       .p2seen = 2,
                       .p1lives = 1,
                       .p2lives = 2};
    // Without a first name the waiting dialog uses the username, hence "bob" in the expected
    // texts.
    Game theirs{.id = 33, .p2firstname = "", .lastTurnById = kMe};
    Game prize{.id = 34, .winnerId = kMe};
    Game lost{.id = 35, .lastTurnById = kMe, .winnerId = 30};
    const amf::Value reply = checkInReply({yoursSeen, yoursNewStage, theirs, prize, lost});
    // The row is the position in the sorted list, not in the reply: the prize, sent fourth, is row
    // 0, and the player's own turns follow as rows 1 and 2.
    const struct {
        std::size_t row;
        std::string screen;
        std::string dialogTitle;
        std::string dialogMessage;
    } cases[] = {
        {0, "GameOver", "", ""},
        {1, "Prepare", "", ""},
        {2, "AdvanceStage", "", ""},
        {3, "IndexScreen", "Waiting on bob.", "It's bob's turn! Tell them to hurry up already!"},
        {4, "IndexScreen", "Game over!", "You lost this game, its over!"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh game, since selecting a row may leave the list or open a dialog.
        Scenario game;
        game.store().set(keys::firstTimeEver, true);  // no lesson over the preparation
        openGamesList(game, reply);
        // Selecting the row by index stands in for the tap and needs no position on the screen.
        gamesList(game).setSelectedIndex(c.row);
        game.advance(1.1);
        EXPECT_EQ(game.screenName(), c.screen) << c.row;
        // The tap clicks; the screen shown may play its own sounds after it.
        EXPECT_THAT(game.sounds().playedNames(), testing::Contains("click").Times(1));
        EXPECT_EQ(game.sounds().playedNames().front(), "click");
        if (c.dialogTitle.empty()) {
            EXPECT_EQ(game.dialogs().open(), nullptr);
        } else {
            ASSERT_NE(game.dialogs().open(), nullptr);
            EXPECT_EQ(game.dialogs().open()->title, c.dialogTitle);
            EXPECT_EQ(game.dialogs().open()->message, c.dialogMessage);
        }
    }
    // Player 2 in a stage not yet announced: the mirrored fields, and the stage one lower.
    Scenario game;
    openGamesList(game, reply);
    // Row 2 is the match in stage 3 with player 2 having seen stage 2. The state therefore holds
    // stage 2 with the advance still pending, two lives for the player and one for Ann.
    gamesList(game).setSelectedIndex(2);
    const app::CurrentGameManager& current = app::CurrentGameManager::getInstance();
    EXPECT_EQ(current.id, 32);
    EXPECT_FALSE(current.isConsideredPlayer1);
    EXPECT_EQ(current.gameStage, 2);
    EXPECT_TRUE(current.advanceStageTriggeredFromOtherPlayer);
    EXPECT_EQ(current.lives, 2);
    ASSERT_TRUE(current.opponentData);
    EXPECT_EQ(current.opponentData->uid, 30);
    EXPECT_EQ(current.opponentData->lives, 1);
    EXPECT_EQ(current.opponentData->firstname, "Ann");
}

TEST(GamesList, NewGameWaitsForTheFirstCheckInThenLeadsToTheOpponentChoice) {
    Scenario game;
    game.store().set(keys::uid, kMe);
    game.store().set(keys::signedInWithEmail, true);
    // The first check-in gets no answer and later ones get an empty list, so the test can act both
    // while the list is still waiting and after it has loaded.
    game.service().answerNext("checkIn", ScriptedGameService::silence());
    game.service().answer("checkIn", ScriptedGameService::result(checkInReply({})));
    game.startUp();
    game.advance(1.2);
    // Taps the new game button at a fixed stage point. The same tap near the end opens the
    // opponent choice, so the check-in alone makes the difference.
    game.tap({190.f, 170.f});
    ASSERT_NE(game.dialogs().open(), nullptr);
    EXPECT_EQ(game.dialogs().open()->title, "Please wait.");
    game.dialogs().press("OK");
    EXPECT_EQ(game.screenName(), "IndexScreen");

    // Coming back to the foreground would normally check in again, but the first request is still
    // open, so the count stays at one.
    game.activation().setActive(false);
    game.activation().setActive(true);
    game.advance(Scenario::kFrame);
    EXPECT_EQ(game.service().calls().size(), 1u) << "one check-in of a client at a time";

    // Long enough for the unanswered request to time out and show the retry button.
    game.advance(25.0);
    const auto retry = game.see("connectionErrorBtn");
    ASSERT_TRUE(retry);
    game.tap({retry->box.x + retry->box.width / 2.f, retry->box.y + retry->box.height / 2.f});
    game.advance(Scenario::kFrame);
    EXPECT_EQ(game.service().calls().size(), 2u) << "the retry's new client sends again";
    EXPECT_EQ(game.labelText("status"), "No current games.");
    game.tap({190.f, 170.f});
    game.advance(1.1);
    EXPECT_EQ(game.screenName(), "ChooseOpponent");
}

// Two boxes overlap when they do so on both axes. The comparisons are strict, so boxes that merely
// touch do not count: one ending at x 100 and one starting there are apart.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST(GamesList, OnIosARemoteNotificationPlaysSuccessAndChecksInWhileTheListIsShown) {
    Scenario game;
    // Set before the game starts, because by the time the list is open it has already settled on
    // the event or on the refresh function.
    game.platform() = engine::Platform{"iOS 17"};
    openGamesList(game, checkInReply({}));
    app::PushNotificationHelper& push = app::PushNotificationHelper::getInstance();
    EXPECT_FALSE(push.handleRefreshFunction) << "iOS listens for the event instead";
    // Removes sounds made so far, so the list compared below holds what the notification alone
    // caused.
    game.sounds().clear();
    push.remoteNotification.emit();
    game.advance(Scenario::kFrame);
    EXPECT_THAT(game.sounds().playedNames(), ElementsAre("success"));
    EXPECT_EQ(game.service().calls().size(), 2u);

    game.game().root().navigator()->showScreen(app::RootClass::screen_SettingsScreen);
    game.advance(1.1);
    game.sounds().clear();
    // The event outlives the screen. A listener left behind would play the sound again here.
    push.remoteNotification.emit();
    EXPECT_TRUE(game.sounds().playedNames().empty()) << "the games list stopped listening when it went";
}

TEST(GamesList, TheLogoCounterHeadingStatusAndRetryEachKeepTheirOwnPlace) {
    Scenario game(Scenario::Backend::Offscreen);
    game.store().set(keys::uid, kMe);
    game.store().set(keys::signedInWithEmail, true);
    // With no answer at all, the status line and the retry button are on the screen together,
    // which is the fullest the page gets in these tests.
    game.service().answer("checkIn", ScriptedGameService::silence());
    game.startUp();
    // The slide-in first, then the wait for the timeout that brings up the retry button.
    game.advance(1.2 + 25.0);
    game.savePng(std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "lobby_games_list_retry.png");

    const char* const names[] = {
        "logo",   "veltrinoCoinCounterBtn", "veltrinoCoinFreeCoinsContainer", "heading",
        "status", "connectionErrorBtn"};
    std::vector<Scenario::Seen> seen;
    for (const char* name : names) {
        const auto one = game.see(name);
        ASSERT_TRUE(one) << name;
        seen.push_back(*one);
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Starting at i + 1 compares each pair once and no box with itself: 15 pairs for the six
        // names.
        for (std::size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_FALSE(overlaps(seen[i].box, seen[j].box)) << seen[i].name << " and " << seen[j].name;
    }
}

TEST(GamesList, TheSocialButtonsOpenTheMakersPagesAndTheListIsDrawn) {
    Scenario game(Scenario::Backend::Offscreen);
    Game theirs{.id = 2, .lastTurnById = kMe};
    // One game on the player's turn, one on the opponent's and one with a prize. The prize sorts
    // to the top, so the badge sampled below is the claim badge, although that game comes last in
    // the reply.
    openGamesList(game, checkInReply({Game{}, theirs, Game{.id = 3, .winnerId = kMe}}));
    const std::filesystem::path file =
        std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "lobby_games_list.png";
    game.savePng(file);
    const sdl::PixelImage shot = sdl::loadPng(file);
    // The first row's badge, left of its label, against the row beside it: the badge's yellow has
    // little blue, the row's white a lot (an anti-aliased pixel of the label would differ by one unit
    // between SDL's blitters of one machine and another).
    const auto badge = shot.at(20 + 525, 330 + 65);
    const auto row = shot.at(20 + 480, 330 + 65);
    EXPECT_GT(row[2] - badge[2], 100);

    const auto facebook = game.see("faceBookBtn");
    const auto twitter = game.see("twitterBtn");
    ASSERT_TRUE(facebook && twitter);
    // Twenty units in from the corner lies within the button; the links are compared in the order
    // of the taps.
    game.tap({facebook->box.x + 20.f, facebook->box.y + 20.f});
    game.tap({twitter->box.x + 20.f, twitter->box.y + 20.f});
    EXPECT_THAT(game.links().urls(),
                ElementsAre("http://127.0.0.1:8090/pages/facebook", "http://127.0.0.1:8090/pages/twitter"));
}

}  // namespace
}  // namespace veltrino::support
