#include <gtest/gtest.h>

#include "protocol/amf/Reading.h"
#include "server/service/Fault.h"
#include "tests/support/live/LiveService.h"

namespace veltrino::server::testing {
namespace {

using amf::readId;
using amf::truthy;
using amf::Value;

// The service has to stay the first member: both sign-ups use it while the fixture is built, and
// members are destroyed in reverse, so it outlives the players.
class GameFlow : public ::testing::Test {
protected:
    LiveService service;
    Player alice = service.signUp("alice");
    Player bob = service.signUp("bob");

    // alice opens a game against bob with one beat; returns its id.
    std::int64_t aliceStartsGame(const Value& beats) {
        const Value created = alice.result("createNewGame2", newGameArguments(alice, "bob", "", beats));
        // These are EXPECTs because ASSERT returns without a value, which a function returning an
        // id cannot do.
        EXPECT_TRUE(truthy(created));
        EXPECT_TRUE(truthy(created[1])) << "bob has an account";
        return newestGameWith(alice.checkIn(), bob.uid);
    }
};

TEST_F(GameFlow, PlaysAWholeGameFromCreationToTheClaimedPrize) {
    const Value firstBeats = beatsOf(1);
    const std::int64_t id = aliceStartsGame(firstBeats);
    // All later steps are keyed by this id, so going on without a usable one would only add
    // misleading failures.
    ASSERT_GT(id, 0);

    // Read through bob's check-in although alice created the game, which shows that it reached the
    // opponent.
    Value game = gameIn(bob.checkIn(), id);
    EXPECT_EQ(readId(game["p1uid"]), alice.uid);
    EXPECT_EQ(readId(game["p2uid"]), bob.uid);
    EXPECT_EQ(readId(game["lastTurnById"]), alice.uid);
    EXPECT_EQ(game["p1username"], Value("alice"));
    EXPECT_EQ(game["p2username"], Value("bob"));
    EXPECT_EQ(game["beatsData"], firstBeats) << "beats come back exactly as sent";
    EXPECT_FALSE(truthy(game["winnerId"]));

    // bob replays and adds a beat; he has seen stage 1.
    const Value bobBeats = beatsOf(2, 1.8e12);
    // After the two accounts come p1's lives, p2's lives, the stage and the beat count, here 3, 3,
    // 1 and 2. The two numbers after the beats are the stage advances seen by p1 and by p2.
    EXPECT_TRUE(truthy(
        bob.result("updateGame2", {id, bob.uid, "bob", alice.uid, 3, 3, 1, 2, bobBeats, 0, 1, false})));
    game = gameIn(alice.checkIn(), id);
    EXPECT_EQ(readId(game["lastTurnById"]), bob.uid);
    EXPECT_EQ(game["beatsData"], bobBeats);
    EXPECT_EQ(readId(game["currentMaxBeats"]), 2);

    // Turn by turn to nine beats, each player seeing stage 1.
    for (int target = 3; target <= 9; ++target) {
        // bob has just played beat 2, so odd targets are alice's: she plays 3, he plays 4, and so
        // on. Ending at 9 leaves the next turn to bob, which the stage 2 step below relies on.
        const bool alices = target % 2 == 1;
        Player& player = alices ? alice : bob;
        // Each player reports only their own seen stage and sends 0 for the other's: at target 4
        // bob sends 0, 1.
        EXPECT_TRUE(truthy(player.result(
            "updateGame2", {id, player.uid, player.username, (alices ? bob : alice).uid, 3, 3, 1, target,
                            beatsOf(target), alices ? 1 : 0, alices ? 0 : 1, false})));
    }
    // bob loses a life, replays nine beats and opens stage 2; alice's seen stage must survive his 0.
    const Value stageTwo = beatsOf(2, 1.9e12);
    // The values 3, 2, 2, 2 say that alice keeps three lives, bob is down to two, and stage 2
    // opens with two beats.
    EXPECT_TRUE(truthy(
        bob.result("updateGame2", {id, bob.uid, "bob", alice.uid, 3, 2, 2, 2, stageTwo, 0, 2, false})));
    game = gameIn(alice.checkIn(), id);
    EXPECT_EQ(readId(game["gameStage"]), 2);
    EXPECT_EQ(readId(game["p2lives"]), 2);
    EXPECT_EQ(readId(game["p1GameStageAdvanceSeen"]), 1);
    EXPECT_EQ(readId(game["p2GameStageAdvanceSeen"]), 2);

    // alice loses her last life: the loser reports the game over, the winner claims the prize.
    EXPECT_TRUE(truthy(alice.result("gameOver2", {id, "alice", bob.uid, alice.uid, 0, 2, false})));
    // In the game over call the winner's uid comes before the loser's, while the lives stay in p1,
    // p2 order: 0 for alice and 2 for bob.
    game = gameIn(bob.checkIn(), id);
    EXPECT_EQ(readId(game["winnerId"]), bob.uid);
    EXPECT_FALSE(truthy(game["claimedPrize"]));
    EXPECT_TRUE(truthy(bob.result("updateClaimedPrize", {id})));
    EXPECT_TRUE(truthy(gameIn(bob.checkIn(), id)["claimedPrize"]));
}

TEST_F(GameFlow, DevelopmentBuildsPlayThroughTheirOwnMethodNames) {
    std::vector<Value> create = newGameArguments(alice, "bob", "", beatsOf(1));
    // The last argument is the flag that the turn and the game over below also send as true, where
    // the other tests send false.
    create.back() = true;
    EXPECT_TRUE(truthy(alice.result("createNewGameDevelopment", create)));
    const std::int64_t id = newestGameWith(alice.checkIn(), bob.uid);
    EXPECT_TRUE(truthy(bob.result("updateGameDevelopment",
                                  {id, bob.uid, "bob", alice.uid, 3, 3, 1, 2, beatsOf(2), 0, 1, true})));
    EXPECT_TRUE(truthy(alice.result("gameOverDevelopment", {id, "alice", bob.uid, alice.uid, 0, 3, true})));
    EXPECT_EQ(readId(gameIn(bob.checkIn(), id)["winnerId"]), bob.uid);
}

TEST_F(GameFlow, RetriedRequestsSucceedAndChangeNothingTheSecondTime) {
    const Value beats = beatsOf(1);
    // Both creates send this same list, so the second is an exact resend and not a new game with
    // similar beats.
    const auto create = newGameArguments(alice, "bob", "", beats);
    EXPECT_TRUE(truthy(alice.result("createNewGame2", create)));
    EXPECT_TRUE(truthy(alice.result("createNewGame2", create)));
    EXPECT_EQ(alice.checkIn()[0].size(), 1u) << "a resent create makes no second game";
    const std::int64_t id = newestGameWith(alice.checkIn(), bob.uid);

    const std::vector<Value> turn{id, bob.uid, "bob", alice.uid, 3, 3, 1, 2, beatsOf(2), 0, 1, false};
    EXPECT_TRUE(truthy(bob.result("updateGame2", turn)));
    const Value afterFirst = gameIn(alice.checkIn(), id);
    // After the first send it is alice's turn, and a turn out of turn is normally refused as not
    // allowed. The resend can succeed only if the service recognises it as the turn it already
    // has.
    EXPECT_TRUE(truthy(bob.result("updateGame2", turn))) << "the resent turn still answers success";
    // Comparing the whole game, not single fields, catches any value that the resend touched.
    EXPECT_EQ(gameIn(alice.checkIn(), id), afterFirst);

    const std::vector<Value> over{id, "bob", alice.uid, bob.uid, 3, 0, false};
    EXPECT_TRUE(truthy(bob.result("gameOver2", over)));
    EXPECT_TRUE(truthy(bob.result("gameOver2", over)));
    EXPECT_TRUE(truthy(alice.result("updateClaimedPrize", {id})));
    EXPECT_TRUE(truthy(alice.result("updateClaimedPrize", {id})));
    const Value game = gameIn(alice.checkIn(), id);
    EXPECT_EQ(readId(game["winnerId"]), alice.uid);
    EXPECT_TRUE(truthy(game["claimedPrize"]));
}

TEST_F(GameFlow, RefusesCallsForAnotherAccountAndChangesNothing) {
    const std::int64_t id = aliceStartsGame(beatsOf(1));
    // mallory has a valid session of her own, so her refusals come from whose game or account it
    // is, not from a missing sign-in.
    Player mallory = service.signUp("mallory");
    const Value before = alice.checkIn();

    struct Case {
        const char* what;
        Player* caller;
        const char* method;
        std::vector<Value> args;
    };
    // alice opened the game, so bob moves next. That makes her own turn too early, and in the case
    // where she sends bob's uid the named player is the right one, so only the check of the caller
    // against that uid can refuse it.
    const Case cases[] = {
        {"someone else's check-in", &mallory, "checkIn", {alice.uid, ""}},
        {"a turn in a game of others",
         &mallory,
         "updateGame2",
         {id, alice.uid, "alice", bob.uid, 3, 3, 1, 2, beatsOf(2), 0, 0, false}},
        {"a turn out of turn",
         &alice,
         "updateGame2",
         {id, alice.uid, "alice", bob.uid, 3, 3, 1, 2, beatsOf(2), 0, 0, false}},
        {"a turn in the other player's name",
         &alice,
         "updateGame2",
         {id, bob.uid, "bob", alice.uid, 3, 3, 1, 2, beatsOf(2), 0, 0, false}},
        {"a game over for others", &mallory, "gameOver2", {id, "bob", mallory.uid, bob.uid, 3, 0, false}},
        {"a prize that is not yours", &mallory, "updateClaimedPrize", {id}},
        {"a game created in another's name", &mallory, "createNewGame2",
         newGameArguments(alice, "bob", "", beatsOf(1))},
        {"another's username", &mallory, "updateUsername", {alice.uid, "stolen"}},
        {"another's coin date",
         &mallory,
         "submitCoinRegenStartDate",
         {alice.uid, "Mon Jan 01 00:00:00 GMT+0000 2024", 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.caller->faultCode(c.method, c.args), faultcode::kNotAllowed);
    }

    // No session and an invented one must both get the same fault as a signed-in player asking for
    // another's account.
    GatewayClient anonymous(service.baseUrl());
    EXPECT_EQ(anonymous.faultCode("checkIn", {alice.uid, ""}), faultcode::kNotAllowed);
    anonymous.session = "not-a-real-session-token";
    EXPECT_EQ(anonymous.faultCode("checkIn", {alice.uid, ""}), faultcode::kNotAllowed);

    EXPECT_EQ(alice.checkIn(), before) << "neither the game nor alice's account changed";
}

TEST_F(GameFlow, AGameForAFacebookIdAppearsOnceThatPlayerSignsIn) {
    const Value beats = beatsOf(1);
    const Value created = alice.result("createNewGame2", newGameArguments(alice, "", "1001", beats));
    EXPECT_TRUE(truthy(created));
    // The create succeeds without an opponent account; the second element of the result tells
    // alice that nobody is there yet.
    EXPECT_FALSE(truthy(created[1])) << "nobody has that Facebook id yet";

    Player carol = service.facebookSignIn("1001", "Carol Example");
    const Value games = carol.checkIn()[0];
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(readId(games[0]["p1uid"]), alice.uid);
    // The game was stored under Facebook id 1001 only, so carol's uid can have got here only
    // through her sign-in.
    EXPECT_EQ(readId(games[0]["p2uid"]), carol.uid);
    EXPECT_EQ(games[0]["beatsData"], beats);
}

TEST_F(GameFlow, AFacebookIdIsTrustedOnlyWithItsOwnAccessToken) {
    GatewayClient forger(service.baseUrl());
    forger.facebookToken = service.graph().tokenFor("2002");
    // Uses call() to see the raw reply, because a refusal may come in either of two forms.
    const amf::Message reply =
        forger.call("createOrUpdateUserAccount", {"", "", "3003", "Someone Else", "Someone", ""});
    // A fault is tested first; the first element of the body is read only when the reply is a
    // normal result.
    const bool refused = reply.target.ends_with("/onStatus") || !truthy(reply.body[0]);
    EXPECT_TRUE(refused) << "signed in as 3003 with a token of 2002";
    // However the refusal is worded, no session may have been handed out with it.
    EXPECT_FALSE(forger.session.has_value());
}

}  // namespace
}  // namespace veltrino::server::testing
