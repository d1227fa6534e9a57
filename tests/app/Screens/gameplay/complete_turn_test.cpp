/*
 * Checks how a recorded turn is submitted to the game service and what the player sees while
 * waiting and after success. A test signs the player in, sets up the game state and puts the new
 * recording in the profile store, then scripts the service's replies and shows the screen, which
 * sends its request at once. A running game goes out as updateGame2, a new one as createNewGame2
 * and a new open random one as createNewOpenRandomGame. The request is then checked argument by
 * argument, by position. Where no success arrives, the test passes the time-out and taps the retry
 * button.
 */
#include "app/Screens/gameplay/CompleteTurn.h"
#include "app/core/Settings.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/service/ServiceRecords.h"
#include "app/helpers/service/TimeoutHelper.h"
#include "app/helpers/store/BeatRecordStoreValue.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/model/BeatSequenceRules.h"
#include "app/model/RandomOpponent.h"
#include "tests/app/Screens/gameplay/turn_flow_support.h"
#include "tests/support/scenario/BonusCoins.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace veltrino::support {
namespace {

namespace keys = app::profile_keys;
namespace records = app::service_records;
using Game = app::CurrentGameManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Known only by a Facebook id and names: the uid is 0 and the username empty. This is the kind of
// opponent who can be invited.
const app::OpponentData kFriend{0, "", "fb-777", "Robin Rival", "Robin", "https://pic.test/robin", 3};
// Has a username but no Facebook id and no names, so texts have to fall back on the username and
// no invitation applies.
const app::OpponentData kByUsername{0, "rival", "", "", "", "", 3};

// A running game: the sequence so far, and this turn's recording written by the board.
Game& runningGame(Scenario& game, const app::OpponentData& opponent) {
    // Needs a started Scenario, because half of the turn is written to its store.
    Game& state = freshGame();
    state.id = 317;
    state.lives = 2;
    state.gameStage = 2;
    state.currentMaxBeats = 4;
    state.lastGameStageAdvanceSeen = 2;
    // The beat of 3000 lies above the upper limit on purpose, to show that the old part is limited
    // as well as the new one.
    state.beatsData = app::BeatSequence{beat(1, 300), pause(250), beat(5, 3000)};
    state.setOpponentData(opponent);
    // The recording is not in the game state: the screen fetches it from the store and joins it to
    // the sequence. It holds a beat that is too short (50), a pause that is too long (900) and a
    // pause at the end, one for each normalising rule.
    game.store().set(keys::beatsData,
                     app::beatsToProfileValue({beat(9, 50), pause(900), beat(2, 400), pause(250)}));
    return state;
}

// A first turn has no earlier sequence to join, so the recording alone is sent: the beat of 120
// becomes 200 and the closing pause is dropped.
Game& newGameAgainst(Scenario& game, const app::OpponentData& opponent) {
    Game& state = freshGame();
    state.newGame = true;
    state.lives = 3;
    state.gameStage = 1;
    state.currentMaxBeats = 1;
    state.setOpponentData(opponent);
    game.store().set(keys::beatsData, app::beatsToProfileValue({beat(6, 120), pause(400)}));
    return state;
}

// The service's answer to a new game is a pair: whether it was stored, and whether the opponent
// has an account. The second value decides about the invitation.
amf::Value reply(bool stored, bool opponentHasAccount) { return amf::Array{stored, opponentHasAccount}; }

// The join must happen once per turn, not once per attempt. If the retry joined again, the four
// recorded entries would be in the sequence twice and the two requests would differ.
TEST(CompleteTurn, ATurnOfTheSecondPlayerIsJoinedNormalisedOnceAndRetriedByteForByte) {
    Scenario game;
    game.startUp();
    signInPlayer(game);
    Game& state = runningGame(game, app::OpponentData{77, "rival", "", "Robin Rival", "Robin", "", 1});
    state.isConsideredPlayer1 = false;
    // answerNext covers one call and answer covers those after it, so the first attempt gets false
    // and the retry gets true.
    game.service().answerNext("updateGame2", ScriptedGameService::result(false));
    game.service().answer("updateGame2", ScriptedGameService::result(true));
    showTurnFlowScreen(game, "CompleteTurn");

    ASSERT_THAT(game.service().methods(), ElementsAre("updateGame2"));
    const auto first = game.service().calls()[0].arguments;  // a copy: later calls grow the list
    EXPECT_EQ(records::integerOf(first[0]), 317);
    EXPECT_EQ(records::integerOf(first[1]), 42);
    EXPECT_EQ(records::textOf(first[2]), "Dana Dancer");
    EXPECT_EQ(records::integerOf(first[3]), 77);
    // Lives go in player order, not sender first: the opponent's 1 comes before this player's 2.
    EXPECT_EQ(records::integerOf(first[4]), 1) << "the opponent is player 1";
    EXPECT_EQ(records::integerOf(first[5]), 2);
    EXPECT_EQ(records::integerOf(first[6]), 2);
    EXPECT_EQ(records::integerOf(first[7]), 4);
    const app::BeatSequence sent = records::beatsFromAmf(first[8]);
    // Three old entries and four new ones make seven; without the closing pause six are sent. The
    // beat of 3000 is cut to 2000, the beat of 50 raised to 200 and the pause of 900 cut to 300.
    ASSERT_EQ(sent.size(), 6U) << "joined, the pause at the end dropped";
    EXPECT_EQ(sent[2].duration, 2000) << "the old sequence is clamped too";
    EXPECT_EQ(sent[3].duration, 200);
    EXPECT_EQ(sent[4].duration, 300);
    EXPECT_EQ(records::integerOf(first[9]), 0);
    // Only the sender's own slot of the last two is filled: the second player sends 0 and 2, the
    // first player 2 and 0.
    EXPECT_EQ(records::integerOf(first[10]), 2) << "the second player reports the last slot";
    ASSERT_TRUE(state.beatsData);
    // Seven here against six sent: the closing pause is left out of the request but stays in the
    // game's sequence.
    EXPECT_EQ(state.beatsData->size(), 7U) << "the game's own sequence is extended in place";

    // The false answer changes nothing; the time-out offers the retry.
    EXPECT_EQ(game.labelText("submittingText"), "Submitting turn...\n(Please wait)");
    EXPECT_FALSE(game.see("completeTurnBtn"));
    // The limit is in milliseconds and the clock takes seconds; the extra 0.1 carries it just past
    // the limit.
    game.advance(app::TimeoutHelper::defaultTimeMs / 1000.0 + 0.1);
    tapOn(game, "connectionErrorBtn");
    game.advance(0.2);
    ASSERT_THAT(game.service().methods(), ElementsAre("updateGame2", "updateGame2"));
    EXPECT_EQ(game.service().calls()[1].arguments, first) << "the very same request";
    EXPECT_TRUE(game.see("completeTurnBtn"));
    EXPECT_FALSE(game.see("submittingText"));
    EXPECT_FALSE(game.see("connectionErrorBtn"));
}

// The pseudonym wins over a known name in a random game, here made from the player's id 42.
// Otherwise the stored name is used, and the username only when there is none.
TEST(CompleteTurn, TheSubmitterIsNamedByPseudonymNameOrUsername) {
    struct Case {
        const char* what;
        app::OpponentData opponent;
        bool storeHasName;
        const char* submitter;
    };
    const Case cases[] = {
        {"a joined random game hides the Facebook name", app::randomGameCreator(9), true, "RandomOpponent42"},
        {"a named player", kByUsername, true, "Dana Dancer"},
        {"a player without a name", kByUsername, false, "dancer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario game;
        game.startUp();
        signInPlayer(game, c.storeHasName);
        Game& state = runningGame(game, c.opponent);
        state.isConsideredPlayer1 = true;
        showTurnFlowScreen(game, "CompleteTurn");
        ASSERT_EQ(game.service().calls().size(), 1U);
        // A reference will do here, since no further call is made that could grow the list.
        const auto& args = game.service().calls()[0].arguments;
        EXPECT_EQ(records::textOf(args[2]), c.submitter);
        EXPECT_EQ(records::integerOf(args[4]), 2) << "player 1's own lives first";
        EXPECT_EQ(records::integerOf(args[9]), 2);
        EXPECT_EQ(records::integerOf(args[10]), 0);
    }
}

// The manufacturer decides the route: Apple gets a mailto link, the other one the system's share
// sheet. Both carry the same subject and text.
TEST(CompleteTurn, ANewGameAgainstAFriendWithoutAnAccountInvitesThemByThePlatformsShare) {
    struct Case {
        const char* manufacturer;
        bool mail;
    };
    for (const Case c : {Case{"Samsung", false}, Case{"Apple iOS", true}}) {
        SCOPED_TRACE(c.manufacturer);
        Scenario game;
        // Set before startUp, so that the app sees this platform from its first moment.
        game.platform().manufacturer = c.manufacturer;
        game.startUp();
        signInPlayer(game);
        newGameAgainst(game, kFriend);
        // Stored, but the friend has no account: the pair that brings up the invitation.
        game.service().answer("createNewGame2", ScriptedGameService::result(reply(true, false)));
        showTurnFlowScreen(game, "CompleteTurn");

        ASSERT_THAT(game.service().methods(), ElementsAre("createNewGame2"));
        const auto& args = game.service().calls()[0].arguments;
        EXPECT_EQ(records::integerOf(args[0]), 42);
        EXPECT_EQ(records::textOf(args[3]), "Dana Dancer");
        // A friend known only by Facebook id has no uid to send, so 0 goes out together with the
        // id "fb-777".
        EXPECT_EQ(records::integerOf(args[7]), 0) << "the service finds player 2";
        EXPECT_EQ(records::textOf(args[9]), "fb-777");
        EXPECT_EQ(records::textOf(args[11]), "Robin");
        EXPECT_EQ(records::beatsFromAmf(args[16]), (app::BeatSequence{beat(6, 200)}));
        EXPECT_EQ(game.labelText("hopeText"), "Let's hope Robin can keep up with that!");
        EXPECT_EQ(game.labelText("beatCounter"), "1/1");
        EXPECT_TRUE(game.see("completeTurnBtn"));

        const auto* invite = game.dialogs().open();
        // Stops the test when no dialog is open, before the pointer is used.
        ASSERT_NE(invite, nullptr);
        EXPECT_EQ(invite->title, "Message your friend!");
        EXPECT_THAT(invite->buttons, ElementsAre("Send message", "I'll tell them myself"));
        // Starts the list of reports afresh, so that only the report of the button press is left
        // in it.
        analyticsReports();
        game.dialogs().press("Send message");
        EXPECT_THAT(reported(), ElementsAre("social Email/inviteByMsgYourFriendDialog"));
        const std::string text =
            "Hey, play this game Veltrino with me! The App store download link is on the website "
            "https://veltrino.example/";
        // Exactly one route may be used, so each branch also checks that the other list stayed
        // empty.
        if (c.mail) {
            EXPECT_THAT(game.links().urls(), ElementsAre("mailto:?subject=Play with me!&body=" + text));
            EXPECT_THAT(game.links().shares(), IsEmpty());
        } else {
            ASSERT_EQ(game.links().shares().size(), 1U);
            EXPECT_EQ(game.links().shares()[0].subject, "Play with me!");
            EXPECT_EQ(game.links().shares()[0].text, text);
            EXPECT_EQ(game.links().shares()[0].chooserTitle, "Send Veltrino to friend");
            EXPECT_THAT(game.links().urls(), IsEmpty());
        }
    }
}

// A slow first attempt can still succeed after its retry has. The second success must add nothing:
// no further button, dialog or report.
TEST(CompleteTurn, TwoSuccessesOfOneTurnShowOneButtonAndOneInvitation) {
    Scenario game;
    game.startUp();
    signInPlayer(game);
    analyticsReports();
    newGameAgainst(game, kFriend);
    // The first answer is kept back until releaseHeld, while the retry is answered straight away,
    // so the answers arrive in reverse order.
    game.service().answerNext("createNewGame2", ScriptedGameService::held(reply(true, false)));
    game.service().answer("createNewGame2", ScriptedGameService::result(reply(true, false)));
    showTurnFlowScreen(game, "CompleteTurn");
    game.advance(app::TimeoutHelper::defaultTimeMs / 1000.0 + 0.1);
    tapOn(game, "connectionErrorBtn");
    game.advance(0.2);
    game.service().releaseHeld();  // the slow first attempt answers after the retry
    game.advance(0.2);

    ASSERT_THAT(game.service().methods(), ElementsAre("createNewGame2", "createNewGame2"));
    // Counts the widgets, because see would be content with one of two buttons lying on top of
    // each other.
    EXPECT_EQ(widgetsNamed(game, "completeTurnBtn"), 1U);
    EXPECT_EQ(game.dialogs().alerts().size(), 1U) << "one invitation";
    EXPECT_THAT(reported(), ElementsAre("view CompleteTurn", "event GamePlay/startNewGame/FacebookFriend"));
}

// Each case breaks one of the two conditions: the first opponent has no account but is no Facebook
// friend, the second is a friend who has one.
TEST(CompleteTurn, OnlyAFriendWithoutAnAccountIsInvited) {
    struct Case {
        const char* what;
        app::OpponentData opponent;
        amf::Value answer;
    };
    const Case cases[] = {
        {"an opponent by username", kByUsername, reply(true, false)},
        {"a friend who plays already", kFriend, reply(true, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario game;
        game.startUp();
        signInPlayer(game);
        newGameAgainst(game, c.opponent);
        game.service().answer("createNewGame2", ScriptedGameService::result(c.answer));
        showTurnFlowScreen(game, "CompleteTurn");
        EXPECT_TRUE(game.see("completeTurnBtn"));
        EXPECT_EQ(game.dialogs().open(), nullptr);
    }
}

TEST(CompleteTurn, ANewRandomGameSendsOnlyTheIdAndPseudonymAndLeavesOnlyByItsButton) {
    Scenario game;
    game.startUp();
    signInPlayer(game);
    newGameAgainst(game, app::unjoinedRandomOpponent());
    game.service().answer("createNewOpenRandomGame", ScriptedGameService::result(true));
    showTurnFlowScreen(game, "CompleteTurn");

    ASSERT_THAT(game.service().methods(), ElementsAre("createNewOpenRandomGame"));
    const auto& args = game.service().calls()[0].arguments;
    // The number of arguments is part of the rule, as it leaves no room for the names and Facebook
    // id that createNewGame2 carries. It also guards the indexes below.
    ASSERT_EQ(args.size(), 5U);
    EXPECT_EQ(records::integerOf(args[0]), 42);
    EXPECT_EQ(records::textOf(args[1]), "RandomOpponent42");
    EXPECT_EQ(records::integerOf(args[2]), 1);
    EXPECT_EQ(records::integerOf(args[3]), 1);
    EXPECT_EQ(game.labelText("hopeText"), "Let's hope RandomOpponent can keep up with that!");

    // Back neither leaves the app nor changes the screen, even though the game is already stored.
    // The 1.1 seconds give a wrong screen change time to show.
    game.back();
    game.advance(1.1);
    EXPECT_FALSE(game.left());
    EXPECT_EQ(game.screenName(), "CompleteTurn");

    tapOn(game, "completeTurnBtn");
    game.advance(1.1);
    EXPECT_EQ(game.screenName(), "IndexScreen");
}

TEST(CompleteTurn, LeavingShowsTheAdAtHandAndASlowOrFailedAdHoldsNothingUp) {
    enum class Ad { AtHand, Slow, Failed };
    // The fake network lives outside the Scenario, so each pass has to bring it to a known state
    // first and tidy up at the end.
    for (const Ad ad : {Ad::Slow, Ad::Failed, Ad::AtHand}) {
        SCOPED_TRACE(static_cast<int>(ad));
        FakeAdNetwork& network = adNetwork();
        app::AdsPurchasesHelper::getInstance().showFullscreenAd();  // whatever was at hand is used up
        ASSERT_EQ(network.requests.size(), 1u) << "the next ad is on its way";
        network.adAvailable = true;
        // Slow settles nothing, so its request is still open when the player leaves the screen.
        if (ad == Ad::Failed) network.requests.settle(Outcome::Fail);
        if (ad == Ad::AtHand) network.requests.settle();
        // The count runs on from pass to pass, so only the difference belongs to this one.
        const int shownBefore = network.adsShown;

        Scenario game;
        game.startUp();
        signInPlayer(game);
        runningGame(game, kByUsername);
        game.service().answer("updateGame2", ScriptedGameService::result(true));
        showTurnFlowScreen(game, "CompleteTurn");
        tapOn(game, "completeTurnBtn");
        game.advance(1.1);
        EXPECT_EQ(game.screenName(), "IndexScreen") << "the turn goes on whatever the ad does";
        EXPECT_EQ(network.adsShown - shownBefore, ad == Ad::AtHand ? 1 : 0);
        // Answers whatever is still open, such as the slow ad's request, so that it does not run
        // over into the next pass.
        network.requests.settleAll();
    }
}

TEST(CompleteTurn, TheSuccessPageIsDrawnWithItsBannerInPlace) {
    Scenario game(Scenario::Backend::Offscreen);
    game.startUp();
    signInPlayer(game);
    runningGame(game, app::OpponentData{77, "rival", "", "Robin Rival", "Robin", "", 1});
    game.service().answer("updateGame2", ScriptedGameService::result(true));
    showTurnFlowScreen(game, "CompleteTurn");
    game.advance(1.1);  // the banner's slide starts when the page is first drawn
    const auto banner = game.see("hugeTextGreatBeat");
    ASSERT_TRUE(banner);
    // A centre within 1 of 360 means that the slide has come to rest; a banner still on its way
    // would be off to one side.
    EXPECT_NEAR(banner->box.x + banner->box.width / 2.f, 360.f, 1.f) << "slid in to the centre";
    const std::string png = std::string(VELTRINO_TEST_OUTPUT_DIR) + "/complete_turn.png";
    game.savePng(png);
    EXPECT_TRUE(drawnAt(png, {banner->box.x + 55.f, banner->box.y + banner->box.height / 2.f})) << "the G";
    EXPECT_FALSE(game.see("submittingText")) << "an answer before the first frame is shown too";
    EXPECT_TRUE(drawnAt(png, centreOf(game, "completeTurnBtn")));
}

}  // namespace
}  // namespace veltrino::support
