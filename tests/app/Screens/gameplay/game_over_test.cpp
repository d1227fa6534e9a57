/*
 * Checks the end of a game from both sides: the loser reports the result, the winner claims a
 * prize coin, and either can go on from there by sharing the score or playing again. endedGame
 * prepares the state, and its claimingPrize flag decides whether the screen sends gameOver2 or
 * updateClaimedPrize as it opens. The service's replies are scripted beforehand, often with a
 * first attempt that fails, hangs or comes late, and retry then drives the second one. Results are
 * read from the recorded calls, the award log, the reports and the game state.
 */
#include "app/Screens/gameplay/GameOver.h"
#include "app/helpers/service/ServiceRecords.h"
#include "app/helpers/service/TimeoutHelper.h"
#include "app/model/RandomOpponent.h"
#include "tests/app/Screens/gameplay/turn_flow_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrino::support {
namespace {

namespace records = app::service_records;
using Game = app::CurrentGameManager;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const app::OpponentData kRival{77, "rival", "", "Robin Rival", "Robin", "", 2};
// The same opponent without any name, so that texts must fall back on the username "rival".
const app::OpponentData kNoFirstName{77, "rival", "", "", "", "", 2};

// Gives the creator 3 lives, a number unlike the rival's 2, so the reported lives can be told
// apart.
app::OpponentData randomCreator(std::int64_t uid) {
    app::OpponentData creator = app::randomGameCreator(uid);
    creator.lives = 3;
    return creator;
}

// The reports of the random-opponent search.
std::vector<std::string> searchReports() {
    std::vector<std::string> found;
    for (const std::string& report : reported()) {
        // Keeps only the search events, because showing and leaving screens adds reports of its
        // own to the list.
        if (report.starts_with("event RandomOpponent/")) found.push_back(report);
    }
    return found;
}

// Game 317 at 14 beats in stage 2, ended on this device (the loser's side) or opened to claim.
Game& endedGame(const app::OpponentData& opponent, bool claimingPrize) {
    // The player's own lives are 0 on either side; claimingPrize alone makes the difference
    // between loser and winner.
    Game& state = freshGame();
    state.id = 317;
    state.lives = 0;
    state.gameStage = 2;
    state.currentMaxBeats = 14;
    state.claimingPrize = claimingPrize;
    state.setOpponentData(opponent);
    return state;
}

// Milliseconds to seconds; dividing by 1000.0 keeps the fraction.
constexpr double kTimeoutSeconds = app::TimeoutHelper::defaultTimeMs / 1000.0;

// Waits out the time-out that brings up the retry button, taps it and leaves 0.2 seconds for the
// answer. The reply to the second attempt must be scripted before this is called.
void retry(Scenario& game) {
    game.advance(kTimeoutSeconds + 0.1);
    tapOn(game, "connectionErrorBtn");
    game.advance(0.2);
}

// Lives are reported in player order, whoever lost. As first player the loser sends 0 and 2, as
// second player 2 and 0; against the random creator with 3 lives it is 3 and 0.
TEST(GameOver, TheLoserReportsTheGameInPlayerOrderUnderTheNameTheServiceKnows) {
    struct Case {
        const char* what;
        app::OpponentData opponent;
        bool player1;
        // A random game goes out under the pseudonym, so the real name stays hidden from the other
        // player.
        const char* loserName;
        int p1lives, p2lives;
    };
    const Case cases[] = {
        {"the first player", kRival, true, "Dana Dancer", 0, 2},
        {"the second player", kRival, false, "Dana Dancer", 2, 0},
        {"a random game", randomCreator(77), false, "RandomOpponent42", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario game;
        game.startUp();
        signInPlayer(game);
        analyticsReports();
        Game& state = endedGame(c.opponent, false);
        state.isConsideredPlayer1 = c.player1;
        game.service().answerNext("gameOver2", ScriptedGameService::result(false));
        game.service().answer("gameOver2", ScriptedGameService::result(true));
        showTurnFlowScreen(game, "GameOver");

        ASSERT_THAT(game.service().methods(), ElementsAre("gameOver2"));
        // Taken by value: the retry adds a call to the list, and a reference into it might not
        // survive that.
        const auto first = game.service().calls()[0].arguments;
        EXPECT_EQ(records::integerOf(first[0]), 317);
        EXPECT_EQ(records::textOf(first[1]), c.loserName);
        // The winner's id comes before the loser's, and this pair does not change with the player
        // order.
        EXPECT_EQ(records::integerOf(first[2]), 77);
        EXPECT_EQ(records::integerOf(first[3]), 42);
        EXPECT_EQ(records::integerOf(first[4]), c.p1lives);
        EXPECT_EQ(records::integerOf(first[5]), c.p2lives);
        EXPECT_THAT(game.sounds().playedNames(), Contains("fail2"));
        EXPECT_THAT(reported(), ElementsAre("view GameOver", "event GamePlay/gameOver/[14 beats - stage 2]"));
        EXPECT_EQ(game.labelText("messageText"), "Better luck next time.");
        EXPECT_TRUE(game.see("hugeTextGameOver"));

        // A false answer changes nothing: back is refused until the retry is stored.
        EXPECT_FALSE(game.see("playAgainBtn"));
        game.back();
        game.advance(0.1);
        ASSERT_TRUE(game.dialogs().open());
        EXPECT_EQ(game.dialogs().open()->title, app::GameOver::waitTitle);
        game.dialogs().press("OK");
        retry(game);
        EXPECT_EQ(game.service().calls()[1].arguments, first) << "the very same report";
        EXPECT_TRUE(game.see("playAgainBtn"));
        EXPECT_FALSE(game.see("submittingText"));
        // The same key that was refused above now leads to the index screen, and still does not
        // leave the app.
        game.back();
        game.advance(1.1);
        EXPECT_FALSE(game.left());
        EXPECT_EQ(game.screenName(), "IndexScreen");
    }
}

// The coin hangs on the stored claim, not on showing the screen, and the first success uses up the
// claim.
TEST(GameOver, TheWinnersClaimGivesOnePrizeCoinHoweverManySuccessesArrive) {
    Scenario game;
    game.startUp();
    signInPlayer(game);
    FakeVirtualCurrencyService& coins = bonusCoins();
    Game& state = endedGame(kRival, true);
    // The first attempt's success is kept back until after the retry's, so two successes reach the
    // same claim.
    game.service().answerNext("updateClaimedPrize", ScriptedGameService::held(true));
    game.service().answer("updateClaimedPrize", ScriptedGameService::result(true));
    showTurnFlowScreen(game, "GameOver");
    EXPECT_EQ(game.labelText("messageText"), "Robin couldn't keep up.\nSo, have a coin!");
    EXPECT_EQ(game.labelText("submittingText"), "Getting your coin...\n(Please wait)");
    EXPECT_TRUE(game.see("hugeTextYouWon"));
    EXPECT_THAT(game.sounds().playedNames(), Contains("redemptionSuccess"));
    EXPECT_THAT(awards(coins), IsEmpty()) << "no coin before the claim is stored";
    // The claim stays open until the service has confirmed it.
    EXPECT_TRUE(state.claimingPrize);

    retry(game);  // the retry's answer comes first, then the slow first attempt's
    game.service().releaseHeld();
    game.advance(0.2);
    ASSERT_THAT(game.service().methods(), ElementsAre("updateClaimedPrize", "updateClaimedPrize"));
    EXPECT_EQ(records::integerOf(game.service().calls()[0].arguments[0]), 317);
    // Both successes are in by now, so a second coin would show up as a second element.
    EXPECT_THAT(awards(coins), ElementsAre("award prize 317"));
    EXPECT_FALSE(state.claimingPrize);
    EXPECT_EQ(widgetsNamed(game, "playAgainBtn"), 1U);
}

// Only a posted score pays. A cancelled one brings a reminder and a report of its own, and a
// failed one adds neither.
TEST(GameOver, ASharedResultGivesOneCoinAndACancelledOneAReminder) {
    struct Case {
        const char* what;
        app::FeedResult::Outcome outcome;
        bool coin;
        std::vector<std::string> socials;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"posted",
         app::FeedResult::Outcome::Posted,
         true,
         {"social Facebook/postHighScore"},
         {"Loading message dialog..."}},
        {"cancelled",
         app::FeedResult::Outcome::Cancelled,
         false,
         {"social Facebook/cancelHighScore"},
         {"Loading message dialog...", "Share your score for a free coin!"}},
        {"no result", app::FeedResult::Outcome::Failed, false, {}, {"Loading message dialog..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario game;
        game.startUp();
        signInPlayer(game);
        // The share button appears only with a Facebook login, as the last part of this test shows
        // from the other side.
        game.facebook().token = "signed-in";
        game.facebook().feedResults.push_back({c.outcome, "post-1"});
        FakeVirtualCurrencyService& coins = bonusCoins();
        endedGame(kNoFirstName, false);
        // The report of the lost game is never answered, which shows that sharing does not wait
        // for it.
        game.service().answer("gameOver2", ScriptedGameService::silence());
        showTurnFlowScreen(game, "GameOver");
        // Called after the screen is shown, so its view and game-over reports are not in the list
        // compared below.
        analyticsReports();
        tapOn(game, "facebookShareBtn");
        game.advance(0.2);

        ASSERT_EQ(game.facebook().feeds.size(), 1U);
        const auto& feed = game.facebook().feeds[0];
        EXPECT_EQ(feed.at("name"), "Veltrino");
        EXPECT_EQ(feed.at("caption"), "Veltrino - Get your beats on!");
        EXPECT_EQ(feed.at("link"), "https://veltrino.example/");
        EXPECT_EQ(feed.at("picture"), "https://veltrino.example/icon.png");
        // The opponent has no first name here, so the username takes its place. Beat 14 and stage
        // 2 come from endedGame.
        EXPECT_EQ(feed.at("description"), "Dana & rival reached beat 14 in stage 2! Try and beat that!");
        EXPECT_EQ(awards(coins),
                  c.coin ? std::vector<std::string>{"award share 317"} : std::vector<std::string>{});
        EXPECT_EQ(reported(), c.socials);
        EXPECT_EQ(game.dialogs().toasts(), c.toasts);
        // After a paid share a second tap opens no new dialog, so the count stays at 1. Without a
        // coin the player may try again, which makes it 2.
        tapOn(game, "facebookShareBtn");
        game.advance(0.2);
        EXPECT_EQ(game.facebook().feeds.size(), c.coin ? 1U : 2U) << "one coin per showing";
    }

    // Neither a sign-in nor a token this time, so the button must be missing.
    Scenario signedOut;
    signedOut.startUp();
    endedGame(kRival, false);
    showTurnFlowScreen(signedOut, "GameOver");
    EXPECT_FALSE(signedOut.see("facebookShareBtn")) << "only for a player logged in to Facebook";
}

// A known opponent gets a rematch at once, without a search. After a random game the service is
// asked for an open game, and its first word decides: "gotGame" joins one, "noGamesMakeOne" opens
// one, and any other word leaves the player on this screen.
TEST(GameOver, PlayAgainIsARematchOrANewRandomSearchWithEveryAnswerHandled) {
    struct Case {
        const char* what;
        app::OpponentData opponent;
        ScriptedGameService::Reply search;
        const char* next;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"a rematch", kRival, ScriptedGameService::silence(), "Prepare", {}},
        {"a random game joined",
         app::randomGameCreator(9),
         ScriptedGameService::result(amf::Array{std::string("gotGame"), 55.0, 901.0, amf::Array{}}),
         "AdvanceStage",
         {"event RandomOpponent/FoundRandomOpponent"}},
        {"a random game to open",
         app::randomGameCreator(9),
         ScriptedGameService::result(amf::Array{std::string("noGamesMakeOne")}),
         "AdvanceStage",
         {"event RandomOpponent/CreateGameRandomOpponent"}},
        {"an answer of neither kind",
         app::randomGameCreator(9),
         ScriptedGameService::result(amf::Array{std::string("whatever")}),
         "GameOver",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario game;
        game.startUp();
        signInPlayer(game);
        Game& state = endedGame(c.opponent, false);
        state.isConsideredPlayer1 = true;
        game.service().answer("gameOver2", ScriptedGameService::result(true));
        // The first search is never answered, so every random case goes through the waiting state
        // and the retry; c.search answers the second attempt.
        game.service().answerNext("checkOpenRandomGamesIfNoneCreate", ScriptedGameService::silence());
        game.service().answer("checkOpenRandomGamesIfNoneCreate", c.search);
        showTurnFlowScreen(game, "GameOver");
        analyticsReports();
        tapOn(game, "playAgainBtn");
        game.advance(0.2);
        if (std::string(c.next) != "Prepare") {
            EXPECT_EQ(game.labelText("searchingText"), app::GameOver::searchingText);
            game.back();
            game.advance(0.1);
            ASSERT_TRUE(game.dialogs().open()) << "back is refused while the search runs";
            game.dialogs().press("OK");
            retry(game);
            // The calls are the game-over report, the silent search and its retry, so index 2 is
            // the retry.
            const auto& calls = game.service().calls();
            ASSERT_GE(calls.size(), 3U);
            EXPECT_EQ(calls[2].method, "checkOpenRandomGamesIfNoneCreate");
            EXPECT_EQ(records::integerOf(calls[2].arguments[0]), 42);
        }
        game.advance(1.1);
        EXPECT_EQ(game.screenName(), c.next);
        EXPECT_EQ(searchReports(), c.events);
        // Lives go from 0 back to 3 and the stage from 2 to 1, except where the player stays on
        // the game-over screen.
        if (std::string(c.next) != "GameOver") {
            EXPECT_EQ(state.lives, 3);
            EXPECT_EQ(state.gameStage, 1);
        }
        if (std::string(c.what) == "a rematch") {
            EXPECT_TRUE(state.newGame);
            EXPECT_EQ(state.currentMaxBeats, 1);
            // The rival ended the old game with 2 lives and starts the new one with 3, like the
            // player.
            EXPECT_EQ(state.opponentData->lives, 3);
            EXPECT_EQ(state.opponentData->uid, 77) << "the same opponent";
            EXPECT_EQ(state.currentPhase, Game::gamePhase_prepareToRecord);
        }
    }
}

// Winner and loser differ in their headline picture; the score board, the buttons and the figures
// 14 and 2 are the same for both.
TEST(GameOver, BothSidesAreDrawnWithTheirPictureAndTheScore) {
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won ? "the winner" : "the loser");
        Scenario game(Scenario::Backend::Offscreen);
        game.startUp();
        signInPlayer(game);
        // Without a token the share button would be missing and the check for it below would fail.
        game.facebook().token = "signed-in";
        bonusCoins();
        endedGame(kRival, won);
        // Each side sends a different request, and the play-again button appears only once that
        // request has succeeded.
        game.service().answer(won ? "updateClaimedPrize" : "gameOver2", ScriptedGameService::result(true));
        showTurnFlowScreen(game, "GameOver");
        EXPECT_EQ(game.labelText("beatsFigure"), "14");
        EXPECT_EQ(game.labelText("stageFigure"), "2");
        // Separate names, so the second pass does not overwrite the first picture.
        const std::string shot =
            std::string(VELTRINO_TEST_OUTPUT_DIR) + (won ? "/game_over_won.png" : "/game_over_lost.png");
        game.savePng(shot);
        for (const char* name : {won ? "hugeTextYouWon" : "hugeTextGameOver", "scoreBoard",
                                 "facebookShareBtn", "playAgainBtn", "logoBackBtn"}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(drawnAcross(game, shot, name));
        }
    }
}

}  // namespace
}  // namespace veltrino::support
