#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "service_fixture.h"

namespace veltrino::server::testing {
namespace {

using GameFlowTest = ServiceTest;

TEST_F(GameFlowTest, AWholeGameBetweenTwoAccounts) {
    const auto alice = signUp("alice");
    const auto bob = signUp("bob");

    const auto created = call(
        alice, "createNewGame2",
        {alice, "alice", "", "Alice A", "Alice", "", 3, 0, "Bob", "", "", "", "", 3, 1, 1, beats(1), false});
    EXPECT_EQ(created.body[1], amf::Value(true));  // bob has an account
    const auto id = created.body[0].asInteger();
    {
        // The reference points into the fixture's last check-in reply, which the next onlyGame or
        // checkInGames replaces. The block keeps it from being used after that.
        const amf::Value& game = onlyGame(bob);
        EXPECT_EQ(game["p1uid"], amf::Value(alice));
        EXPECT_EQ(game["p2uid"], amf::Value(bob));
        // Alice asked for the name with a capital letter; the record carries the account's own
        // spelling.
        EXPECT_EQ(game["p2username"], amf::Value("bob"));
        EXPECT_EQ(game["lastTurnById"], amf::Value(alice));
        EXPECT_EQ(game["winnerId"], amf::Value(nullptr));
        EXPECT_EQ(game["p1GameStageAdvanceSeen"], amf::Value(1));
    }

    // Turn by turn to the end of stage 1: bob replays and adds a beat, alice does, and so on.
    EXPECT_EQ(call(bob, "updateGame2", turnArgs(id, bob, alice, beats(2), 0, 1)).body, amf::Value(true));
    // Bob has sent two beats, so alice takes the odd targets 3, 5, 7 and 9 and bob the even ones
    // between.
    for (int target = 3; target <= 9; ++target) {
        const bool alicesTurn = target % 2 == 1;
        call(alicesTurn ? alice : bob, "updateGame2",
             turnArgs(id, alicesTurn ? alice : bob, alicesTurn ? bob : alice, beats(target)));
    }
    // Bob's replay of nine beats ends stage 1; he opens stage 2 with a fresh sequence.
    std::vector<amf::Value> stageTwo = {id, bob, "Bob", alice, 3, 2, 2, 2, beats(2), 0, 2, false};
    EXPECT_EQ(call(bob, "updateGame2", stageTwo).body, amf::Value(true));
    {
        const amf::Value& game = onlyGame(alice);
        EXPECT_EQ(game["gameStage"], amf::Value(2));
        EXPECT_EQ(game["lastTurnById"], amf::Value(bob));
        EXPECT_EQ(game["p2lives"], amf::Value(2));
        // Each player's seen stage is the last one reported for them; bob's 0 for alice changed nothing.
        EXPECT_EQ(game["p1GameStageAdvanceSeen"], amf::Value(1));
        EXPECT_EQ(game["p2GameStageAdvanceSeen"], amf::Value(2));
    }

    // Alice loses her last life and reports it; bob collects the prize.
    EXPECT_EQ(call(alice, "gameOver2", {id, "alice", bob, alice, 0, 2, false}).body, amf::Value(true));
    {
        const amf::Value& game = onlyGame(bob);
        EXPECT_EQ(game["winnerId"], amf::Value(bob));
        EXPECT_EQ(game["claimedPrize"], amf::Value(false));
        EXPECT_EQ(game["p1lives"], amf::Value(0));
    }
    // The loser's report names the winner, and the prize stays unclaimed until the winner asks for
    // it in a separate call.
    EXPECT_EQ(call(bob, "updateClaimedPrize", {id}).body, amf::Value(true));
    EXPECT_EQ(onlyGame(bob)["claimedPrize"], amf::Value(true));

    const auto pushes = push.takeSent();
    // The nine turns are bob's first, seven in the loop and the one that opens stage 2. Claiming
    // the prize sends nothing.
    ASSERT_EQ(pushes.size(), 11U);  // new game, nine turns, game over
    EXPECT_EQ(pushes[0].kind, PushKind::NewGame);
    EXPECT_EQ(pushes[0].recipientUid, bob);
    EXPECT_EQ(pushes[1].recipientUid, alice);
    EXPECT_EQ(pushes[2].recipientUid, bob);
    EXPECT_EQ(pushes[10].kind, PushKind::GameOver);
    EXPECT_EQ(pushes[10].recipientUid, bob);
}

// The reply has four parts: the list of games, a list with the account's row, and two version
// numbers.
TEST_F(GameFlowTest, CheckInAnswersGamesAccountRowAndVersions) {
    const auto alice = signUp("alice");
    call(alice, "submitCoinRegenStartDate", {alice, "Tue Mar 4 09:05:07 GMT+0100 2014", 6});
    const auto reply = call(alice, "checkIn", {alice, ""}).body;
    ASSERT_EQ(reply.size(), 4U);
    EXPECT_EQ(reply[0].size(), 0U);
    EXPECT_EQ(reply[1][0]["currentFreeCoins"], amf::Value(6));
    EXPECT_EQ(reply[1][0]["coinRegenStartDate"], amf::Value("Tue Mar 4 09:05:07 GMT+0100 2014"));
    EXPECT_EQ(reply[2], amf::Value(2));
    EXPECT_EQ(reply[3], amf::Value(2));

    const auto bob = signUp("bob");
    // Bob never submitted a coin count, so the field is null and not 0. The call also shows that
    // the second argument of checkIn may be left out.
    EXPECT_EQ(call(bob, "checkIn", {bob}).body[1][0]["currentFreeCoins"], amf::Value(nullptr));
}

// A game can be addressed to a Facebook id or a username nobody has yet. It is linked to the
// account when that person signs in or signs up.
TEST_F(GameFlowTest, GamesForPlayersWithoutAccountAppearWhenTheyArrive) {
    const auto alice = signUp("alice");
    const auto byFacebook = call(alice, "createNewGame2",
                                 {alice, "alice", "", "", "", "", 3, 0, "", "fb-777", "Carol C", "Carol",
                                  "pic", 3, 1, 1, beats(1), false});
    // The second element tells whether the opponent has an account, here not yet.
    EXPECT_EQ(byFacebook.body[1], amf::Value(false));
    const auto byName = createGameByUsername(alice, "Dave");
    EXPECT_TRUE(push.takeSent().empty());  // nobody to tell yet

    const auto carol = facebookSignIn("fb-777");
    const amf::Value& carolsGame = onlyGame(carol);
    EXPECT_EQ(carolsGame["id"], byFacebook.body[0]);
    EXPECT_EQ(carolsGame["p2uid"], amf::Value(carol));
    // Carol's account gets another name from facebookSignIn, but the record keeps the one alice
    // gave when no account existed.
    EXPECT_EQ(carolsGame["p2name"], amf::Value("Carol C"));

    const auto dave = signUp("dave");  // the name matches whatever its case
    EXPECT_EQ(onlyGame(dave)["id"], amf::Value(byName));
    EXPECT_EQ(checkInGames(alice).size(), 2U);
    // Now that player 2 is known, alice's next turn names the right opponent.
    EXPECT_EQ(call(dave, "updateGame2", turnArgs(byName, dave, alice, beats(2))).body, amf::Value(true));
}

TEST_F(GameFlowTest, BeatsDataComesBackExactlyAsSent) {
    const auto alice = signUp("alice");
    const auto bob = signUp("bob");
    // After the records of the first turn, which a turn keeps.
    amf::Array odd = beats(1).asArray();
    odd.dense.insert(
        odd.dense.end(),
        {amf::Object{{"type", "pause"}, {"beat", 0}, {"duration", 0}},  // an int stays an int
         amf::Object{
             {"type", "beat"}, {"beat", 268435455}, {"big", 268435456.0}, {"neg", -268435456}, {"half", 0.5}},
         amf::Object{{"startDate", amf::Value::date(1234567890000.0)},
                     {"bgStyle", "StrobeLight"},
                     {"nothing", nullptr},
                     {"flag", true}},
         amf::Value(amf::Array{1, "two", amf::Array{}})});
    const amf::Value sent(odd);
    const auto id = createGameByUsername(alice, "bob");
    auto turn = turnArgs(id, bob, alice, sent);
    turn[7] = 2;
    call(bob, "updateGame2", turn);

    reopen();
    const amf::Value& stored = onlyGame(alice)["beatsData"];
    EXPECT_EQ(stored, sent);
    EXPECT_TRUE(stored[2]["duration"].isInteger());
    EXPECT_TRUE(stored[4]["startDate"].isDate());
}

// A client that got no answer sends the same request again. The repeat must get the same answer
// without a second game, turn or notification, while a request that differs in content or sender
// is judged afresh.
TEST_F(GameFlowTest, ResentRequestsAnswerTheSameAndChangeNothing) {
    const auto alice = signUp("alice");
    const auto bob = signUp("bob");
    const std::vector<amf::Value> create = {alice, "", "", "", "", "", 3, 0,        "bob",
                                            "",    "", "", "", 3,  1,  1, beats(1), true};
    const auto first = call(alice, "createNewGameDevelopment", create);
    const auto id = first.body[0].asInteger();
    EXPECT_EQ(call(alice, "createNewGameDevelopment", create).body, first.body);
    EXPECT_EQ(checkInGames(alice).size(), 1U);

    const auto turn = turnArgs(id, bob, alice, beats(2));
    call(bob, "updateGame2", turn);
    const auto afterTurn = snapshot();
    EXPECT_EQ(call(bob, "updateGame2", turn).body, amf::Value(true));  // not refused as "not your turn"
    EXPECT_EQ(snapshot(), afterTurn);
    // Another turn is not a resend: it is refused as out of turn.
    EXPECT_THROW(call(bob, "updateGame2", turnArgs(id, bob, alice, beats(3))), Fault);

    const std::vector<amf::Value> over = {id, "alice", bob, alice, 0, 2, false};
    call(alice, "gameOver2", over);
    EXPECT_THROW(call(alice, "updateClaimedPrize", {id}), Fault);  // alice lost
    EXPECT_EQ(call(alice, "gameOver2", over).body, amf::Value(true));
    call(bob, "updateClaimedPrize", {id});
    // The same call from another account is not bob's resend: alice is still refused.
    EXPECT_THROW(call(alice, "updateClaimedPrize", {id}), Fault);
    // Taken after bob's first claim, so the comparison shows that his second one writes nothing.
    const auto afterClaim = snapshot();
    EXPECT_EQ(call(bob, "updateClaimedPrize", {id}).body, amf::Value(true));
    EXPECT_EQ(snapshot(), afterClaim);

    // One notification per change, in the development environment the call asked for.
    const auto pushes = push.takeSent();
    // The creation, bob's turn and the game over; the repeats, the refused calls and the claims
    // add none. Only the creation was sent with the development flag set.
    ASSERT_EQ(pushes.size(), 3U);
    EXPECT_TRUE(pushes[0].development);
    EXPECT_FALSE(pushes[1].development);
}

// Calls run while the store's writer is held by another unit of work, so each one is read and
// checked before any of them is written; then the writer is let go. Each call's answer: true, or
// the fault's code.
std::vector<std::string> whileTheWriterIsHeld(Store& store,
                                              const std::vector<std::function<CallResult()>>& calls) {
    std::promise<void> holding;
    std::promise<void> release;
    std::thread holder([&] {
        store.transact([&](StoreTransaction&) {
            holding.set_value();
            release.get_future().wait();
        });
    });
    holding.get_future().wait();
    std::vector<std::future<std::string>> answers;
    for (const auto& each : calls) {
        answers.push_back(std::async(std::launch::async, [&each]() -> std::string {
            try {
                return each().body == amf::Value(true) ? "true" : "another reply";
            } catch (const Fault& refused) {
                return refused.code();
            }
        }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let them all queue for the writer
    release.set_value();
    holder.join();
    std::vector<std::string> codes;
    for (auto& answer : answers) codes.push_back(answer.get());
    return codes;
}

// A turn is checked on a read before it reaches the writer; what the writer then finds changed by
// the calls ahead of it decides again.
TEST_F(GameFlowTest, TurnsQueuedTogetherAreAppliedOnceAndOnlyInTurn) {
    const auto alice = signUp("alice");
    const auto bob = signUp("bob");
    const auto id = createGameByUsername(alice, "bob");
    push.takeSent();

    // The same request sent again and again before the first is written: one turn, one reply.
    const auto turn = turnArgs(id, bob, alice, beats(2));
    const auto resend = [&] { return call(bob, "updateGame2", turn); };
    EXPECT_EQ(whileTheWriterIsHeld(*store, {resend, resend, resend, resend}),
              (std::vector<std::string>(4, "true")));
    EXPECT_EQ(push.takeSent().size(), 1U);
    const auto afterTurn = snapshot();
    EXPECT_EQ(afterTurn.games.at(0).lastTurnById, bob);

    // Different turns of one player, each fine on the game as it was read: only the first written
    // is in turn.
    std::vector<std::function<CallResult()>> rivals;
    for (int i = 0; i < 4; ++i) {
        auto rival = turnArgs(id, alice, bob, beats(3));
        rival[2] = "rival " + std::to_string(i);
        rivals.emplace_back([this, alice, rival] { return call(alice, "updateGame2", rival); });
    }
    const auto codes = whileTheWriterIsHeld(*store, rivals);
    ASSERT_EQ(std::count(codes.begin(), codes.end(), "true"), 1) << ::testing::PrintToString(codes);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), std::string(faultcode::kNotAllowed)), 3);
    const Game stored = snapshot().games.at(0);
    const auto winner =
        static_cast<std::size_t>(std::find(codes.begin(), codes.end(), "true") - codes.begin());
    EXPECT_EQ(stored.lastSubmitterName, "rival " + std::to_string(winner));
    EXPECT_EQ(stored.currentMaxBeats, 3);
    EXPECT_EQ(push.takeSent().size(), 1U);
}

TEST_F(GameFlowTest, NotificationsGoToTheOpponentsRegisteredDevices) {
    const auto alice = signUp("alice");
    // No such account exists yet. A failed login is an ordinary reply that starts with "error",
    // not a Fault.
    const auto bob = call(std::nullopt, "loginWithEmailFunction", {"bob@example.org", "secret"});
    EXPECT_EQ(bob.body[0], amf::Value("error"));
    const auto bobUid = call(std::nullopt, "createUserAccount",
                             {"bob", "bob@example.org", "pw", nullptr, amf::Array{"ios-1"}})
                            .body[0]
                            .asInteger();
    // Logging in with another device adds it to the account and keeps the one registered at
    // creation, so the notification below lists both.
    call(std::nullopt, "loginWithEmailFunction", {"bob@example.org", "pw", amf::Array{"android-9"}});

    createGameByUsername(alice, "bob", true);
    const auto pushes = push.takeSent();
    ASSERT_EQ(pushes.size(), 1U);
    EXPECT_EQ(pushes[0].recipientUid, bobUid);
    EXPECT_EQ(pushes[0].androidIds, std::vector<std::string>{"android-9"});
    EXPECT_EQ(pushes[0].iosIds, std::vector<std::string>{"ios-1"});
    EXPECT_TRUE(pushes[0].development);
}

TEST_F(GameFlowTest, AnUndeliverableNotificationDoesNotUndoTheTurn) {
    const auto alice = signUp("alice");
    const auto bob = signUp("bob");
    const auto id = createGameByUsername(alice, "bob");
    // Switched on after the game exists, so the failing delivery is the one for bob's turn. The
    // sender throws, and the call must still answer true with the turn stored.
    push.failDeliveries(true);
    EXPECT_EQ(call(bob, "updateGame2", turnArgs(id, bob, alice, beats(2))).body, amf::Value(true));
    EXPECT_EQ(onlyGame(alice)["lastTurnById"], amf::Value(bob));
}

// Makes one write of several kinds, such as a turn, a rename and an open random game, and compares
// the stored rows before and after the database is opened again.
TEST_F(GameFlowTest, EveryAcknowledgedWriteSurvivesARestart) {
    const auto alice = facebookSignIn("fb-1", "alice");
    const auto bob = signUp("bob");
    const auto id = createGameByUsername(alice, "bob");
    call(bob, "updateGame2", turnArgs(id, bob, alice, beats(2), 0, 1));
    call(alice, "updateUsername", {alice, "Alicia"});
    call(alice, "submitCoinRegenStartDate", {alice, "Wed Mar 5 10:00:00 GMT-0500 2014", 3});
    call(alice, "checkSawCoinSpecial", {alice});
    call(bob, "createNewOpenRandomGame", {bob, "RandomOpponent2", 1, 1, beats(1)});
    const auto before = snapshot();

    reopen();
    EXPECT_EQ(snapshot(), before);
    // Beyond equal rows, these two calls check answers that depend on stored data: the coin
    // special asked about a second time, and a login with the password from signUp.
    EXPECT_EQ(call(alice, "checkSawCoinSpecial", {alice}).body, amf::Value(amf::Array{amf::Array{1}}));
    EXPECT_EQ(call(std::nullopt, "loginWithEmailFunction", {"bob@example.org", "secret"}).body,
              amf::Value(amf::Array{bob, "bob"}));
}

}  // namespace
}  // namespace veltrino::server::testing
