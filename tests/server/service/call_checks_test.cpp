/*
 * Checks which calls the game service refuses, with which fault code, and that a refusal leaves no
 * trace; matching tests show that honest play is accepted. Most cases are rows of a table run
 * through one helper, which compares the stored state before and after and expects no push note.
 * All tests start from the game and accounts the fixture class sets up, and several play further
 * turns to reach the state they need. After an accepted call the sent notes must be drained before
 * the helper runs again, or it blames the refused call for them.
 */
#include "protocol/amf/Codec.h"
#include "server/service/Limits.h"
#include "service_fixture.h"

namespace veltrino::server::testing {
namespace {

// Alice has made the first turn of a game against bob; carol waits in the random queue; mallory
// plays neither.
class CallChecksTest : public ServiceTest {
protected:
    // Uids and the game id come from real calls, so the tests use the members and assume no fixed
    // numbers. The last step discards the notes sent during set-up, since the refusal helper
    // expects an empty list.
    CallChecksTest() {
        alice = signUp("alice");
        bob = signUp("bob");
        carol = signUp("carol");
        mallory = signUp("mallory");
        game = createGameByUsername(alice, "bob");
        call(carol, "createNewOpenRandomGame", {carol, "RandomOpponent3", 1, 1, beats(1)});
        push.takeSent();
    }

    // An honest set of arguments for createNewGame2, which tests spoil one position at a time.
    // Counting from 0: 3 to 5 are the creator's name, first name and picture, 6 his lives, 8 the
    // opponent's username, 10 the opponent's name, 13 the opponent's lives, 14 the stage, 15 the
    // target and 16 the sequence. Moving an entry here means correcting every index used below.
    std::vector<amf::Value> newGameAs(std::int64_t p1) {
        return {p1, "", "", "", "", "", 3, 0, "carol", "", "", "", "", 3, 1, 1, beats(1), false};
    }

    // One call that must fail. An empty session means nobody is signed in, and why is printed on
    // failure to tell the rows apart. Both texts are plain pointers, so a string built at run time
    // has to outlive the check.
    struct Refused {
        const char* why;
        std::optional<std::int64_t> session;
        const char* method;
        std::vector<amf::Value> args;
        std::string code;
    };

    // Makes the call and expects a Fault with the given code and some description, unchanged
    // storage and no push note. The list of sent notes must be empty on entry. Other kinds of
    // exception are not caught and end the test.
    void expectRefusedWithoutChange(const Refused& refused) {
        const auto before = snapshot();
        try {
            call(refused.session, refused.method, refused.args);
            // ADD_FAILURE records the failure and carries on, so a call wrongly accepted also
            // shows whether it changed the store or sent a note.
            ADD_FAILURE() << refused.why << ": " << refused.method << " was accepted";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.code(), refused.code) << refused.why << ": " << fault.description();
            EXPECT_FALSE(fault.description().empty());
        }
        EXPECT_EQ(snapshot(), before) << refused.why;
        EXPECT_TRUE(push.takeSent().empty()) << refused.why;
    }

    std::int64_t alice = 0, bob = 0, carol = 0, mallory = 0, game = 0;
};

// A missing session, a session of another account, and a player acting out of turn or beyond his
// role all give the same code. The game stands at bob's turn, since alice made the opening one.
TEST_F(CallChecksTest, CallsActingForAnAccountNeedThatAccountsSession) {
    const std::string no = faultcode::kNotAllowed;
    const std::optional<std::int64_t> none;
    // In gameOver2 the winner's uid comes before the loser's, and the loser is the one who
    // reports. So alice naming herself the winner is refused, although she does play in this game.
    // The two lives after the uids stand in player order, alice's first, whoever won.
    const Refused cases[] = {
        {"no session", none, "checkIn", {alice, ""}, no},
        {"no session", none, "updateUsername", {alice, "x"}, no},
        {"no session", none, "updateFacebookInfo", {alice, "fb", "", "", ""}, no},
        {"no session", none, "checkSawCoinSpecial", {alice}, no},
        {"no session", none, "submitCoinRegenStartDate", {alice, "date", 1}, no},
        {"no session", none, "createNewGame2", newGameAs(alice), no},
        {"no session", none, "updateGame2", turnArgs(game, bob, alice, beats(2)), no},
        {"no session", none, "gameOver2", {game, "bob", alice, bob, 3, 0, false}, no},
        {"no session", none, "updateClaimedPrize", {game}, no},
        {"no session", none, "createNewOpenRandomGame", {alice, "RandomOpponent1", 1, 1, beats(1)}, no},
        {"no session", none, "checkOpenRandomGamesIfNoneCreate", {alice}, no},
        {"no session", none, "cancelRandomGame", {game}, no},
        {"someone else's account", mallory, "checkIn", {alice, ""}, no},
        {"someone else's account", mallory, "updateUsername", {alice, "x"}, no},
        {"someone else's account", mallory, "checkSawCoinSpecial", {alice}, no},
        {"someone else's account", mallory, "submitCoinRegenStartDate", {alice, "date", 1}, no},
        {"someone else's account", mallory, "createNewGame2", newGameAs(alice), no},
        {"someone else's account", mallory, "createNewOpenRandomGame", {alice, "R", 1, 1, beats(1)}, no},
        {"someone else's account", mallory, "checkOpenRandomGamesIfNoneCreate", {alice}, no},
        {"playing for another player", mallory, "updateGame2", turnArgs(game, bob, alice, beats(2)), no},
        {"not a player of the game", mallory, "updateGame2", turnArgs(game, mallory, alice, beats(2)), no},
        {"not the player whose turn it is", alice, "updateGame2", turnArgs(game, alice, bob, beats(2)), no},
        {"declaring oneself the winner", alice, "gameOver2", {game, "bob", alice, bob, 3, 0, false}, no},
        {"not a player of the game", mallory, "gameOver2", {game, "m", alice, mallory, 3, 0, false}, no},
        {"claiming a running game", alice, "updateClaimedPrize", {game}, no},
        {"claiming someone else's game", mallory, "updateClaimedPrize", {game}, no},
    };
    for (const auto& refused : cases) expectRefusedWithoutChange(refused);
}

// Calls here come from a session that would be allowed to make them, apart from the row with no
// session, so the refusal comes from the arguments or from the state of the game.
TEST_F(CallChecksTest, WrongCountsTypesAndStatesAreRefusedWithoutChange) {
    const std::string bad = faultcode::kBadArguments;
    const std::string conflict = faultcode::kConflict;
    // The variants start as honest argument lists and get one fault each, so a row cannot be
    // refused for some other reason.
    auto shortGame = newGameAs(alice);
    shortGame.pop_back();
    auto textBeats = newGameAs(alice);
    textBeats[16] = "not a list";
    auto textLives = newGameAs(alice);
    textLives[6] = "three";
    auto objectId = turnArgs(game, bob, alice, beats(2));
    objectId[0] = amf::Object{{"id", game}};
    auto wordFlag = turnArgs(game, bob, alice, beats(2));
    wordFlag[11] = "yes";
    auto fractionLives = turnArgs(game, bob, alice, beats(2));
    fractionLives[4] = 2.5;
    auto negativeStage = turnArgs(game, bob, alice, beats(2));
    negativeStage[6] = -1;
    auto wrongOpponent = turnArgs(game, bob, mallory, beats(2));
    // Six wrappings around the first list put the number under seven lists. The record and the
    // sequence around it make nine levels in all.
    amf::Value nested = amf::Array{1};
    for (int i = 0; i < 6; ++i) nested = amf::Array{nested};
    auto deepBeats = turnArgs(game, bob, alice, amf::Array{amf::Object{{"type", "beat"}, {"beat", nested}}});
    const std::int64_t awaited = createGameByUsername(alice, "dora");  // dora has no account yet

    // Malformed input gives the code for bad arguments, whereas well-formed input that does not
    // fit the stored game or its players gives the conflict code: playing against oneself, an
    // opponent from outside the game, or a winner without an account.
    const Refused cases[] = {
        {"no arguments", alice, "checkIn", {}, bad},
        {"one too many", alice, "checkIn", {alice, "", ""}, bad},
        {"id as a word", alice, "checkIn", {"alice"}, bad},
        {"id with a fraction", alice, "checkIn", {1.5}, bad},
        {"one argument short", alice, "createNewGame2", shortGame, bad},
        {"sequence as text", alice, "createNewGame2", textBeats, bad},
        {"lives as a word", alice, "createNewGame2", textLives, bad},
        {"nobody named as player 2",
         alice,
         "createNewGame2",
         {alice, "", "", "", "", "", 3, 0, "", "", "", "", "", 3, 1, 1, beats(1), false},
         bad},
        {"a game against oneself",
         alice,
         "createNewGame2",
         {alice, "", "", "", "", "", 3, 0, "alice", "", "", "", "", 3, 1, 1, beats(1), false},
         conflict},
        {"id as a record", bob, "updateGame2", objectId, bad},
        {"flag as a word", bob, "updateGame2", wordFlag, bad},
        {"lives with a fraction", bob, "updateGame2", fractionLives, bad},
        {"negative stage", bob, "updateGame2", negativeStage, bad},
        {"opponent who is not in the game", bob, "updateGame2", wrongOpponent, conflict},
        // Stored, it would be deeper than a check-in reply can carry back, for both players.
        {"record nested deeply", bob, "updateGame2", deepBeats, bad},
        {"unknown game", bob, "updateGame2", turnArgs(game + 100, bob, alice, beats(2)),
         faultcode::kNotFound},
        {"one argument short", bob, "gameOver2", {game, "bob", alice, bob, 3, 0}, bad},
        {"a winner who has no account yet",
         alice,
         "gameOver2",
         {awaited, "alice", 0, alice, 0, 3, false},
         conflict},
        {"username as a number", std::nullopt, "createUserAccount", {1, "a@example.org", "pw"}, bad},
        {"push list of numbers",
         std::nullopt,
         "createOrUpdateUserAccount",
         {"", "", "fb", "", "", "", amf::Array{1, 2}},
         bad},
        {"no Facebook id", std::nullopt, "createOrUpdateUserAccount", {"", "", "", "", "", ""}, bad},
        {"no arguments", alice, "getUserInfoByUsername", {}, bad},
        {"no session", std::nullopt, "getUserInfoByUsername", {"alice"}, faultcode::kNotAllowed},
        {"date as a number", alice, "submitCoinRegenStartDate", {alice, 5, 3}, bad},
        {"not a random game", bob, "cancelRandomGame", {game}, faultcode::kNotFound},
        {"no such method", alice, "dropAllTables", {}, faultcode::kUnknownMethod},
        {"a prefixed name", alice, "Veltrino.checkIn", {alice}, faultcode::kUnknownMethod},
    };
    for (const auto& refused : cases) expectRefusedWithoutChange(refused);

    // Bob loses and reports it, which ends the game for good. This has to come after the table,
    // whose rows need the game still running.
    call(bob, "gameOver2", {game, "bob", alice, bob, 3, 0, false});
    push.takeSent();
    // The lives and the last flag differ from the report just accepted, so this is a second,
    // contradicting result and not the same call sent again.
    expectRefusedWithoutChange(
        {"a finished game", bob, "gameOver2", {game, "bob", alice, bob, 2, 0, true}, conflict});
    expectRefusedWithoutChange(
        {"a finished game", bob, "updateGame2", turnArgs(game, bob, alice, beats(3)), conflict});
}

// The arguments here are well formed and come from the right player, but describe a move that
// honest play cannot produce, hence a fault code of its own.
TEST_F(CallChecksTest, MovesTheRulesNeverMakeAreRefusedWithoutChange) {
    const std::string rules = faultcode::kAgainstRules;
    // Bob's turn after alice's first beat: honest is {.., own lives 1-3, alice's 3, stage 1, 2 beats}.
    const auto turn = [&](std::int64_t aliceLives, std::int64_t bobLives, std::int64_t stage,
                          std::int64_t target, const amf::Value& sequence, std::int64_t aliceSeen = 0,
                          std::int64_t bobSeen = 1) {
        // Lives and seen stages stand in player order, alice's before bob's, even though bob is
        // the one moving. The defaults are honest for him: he reports stage 1 as seen for himself
        // and 0 for alice.
        return std::vector<amf::Value>{game,  bob,    "bob",    alice,     aliceLives, bobLives,
                                       stage, target, sequence, aliceSeen, bobSeen,    false};
    };
    amf::Array rewritten = beats(2).asArray();
    // Index 1 is a record the game already holds from alice's opening. The number of beats still
    // fits the target, so only comparing the kept records with the stored ones can reveal the
    // change.
    rewritten.dense[1] = amf::Object{{"type", "beat"}, {"beat", 16}, {"duration", 437.5}};
    // The stored beat made a pause on the same pad, this turn's beat after it.
    amf::Array rekinded = beats(2).asArray();
    rekinded.dense[1] = amf::Object{{"type", "pause"}, {"beat", 2}, {"duration", 250.0}};
    // The stored sequence with a pause added: it has grown by a record but not by a beat, so a
    // check of its length alone would let it pass.
    amf::Array pauseOnly = beats(1).asArray();
    pauseOnly.dense.push_back(amf::Object{{"type", "pause"}, {"beat", 0}, {"duration", 250.0}});
    // Spoils a single position of an honest new game; the indices are those of newGameAs.
    auto newGame = [&](std::size_t index, amf::Value value) {
        auto args = newGameAs(alice);
        args[index] = std::move(value);
        return args;
    };

    // At stage 1 a turn adds one beat, so after alice's single beat the honest target is 2 and the
    // sequence holds 2 beats. Some rows break the target, some the sequence, and some keep the
    // target right while the sequence disagrees with it: target 2 with three beats, for example.
    const Refused cases[] = {
        {"the opponent's lives taken", bob, "updateGame2", turn(0, 3, 1, 2, beats(2)), rules},
        {"the opponent's lives lowered", bob, "updateGame2", turn(2, 3, 1, 2, beats(2)), rules},
        {"a turn with no life left", bob, "updateGame2", turn(3, 0, 1, 2, beats(2)), rules},
        {"more lives than a player can hold", bob, "updateGame2", turn(3, 4, 1, 2, beats(2)), rules},
        {"a stage far ahead", bob, "updateGame2", turn(3, 3, 99, 2, beats(2)), rules},
        {"a stage before its threshold", bob, "updateGame2", turn(3, 3, 2, 2, beats(2)), rules},
        {"more beats than the stage adds", bob, "updateGame2", turn(3, 3, 1, 3, beats(3)), rules},
        {"a target that did not grow", bob, "updateGame2", turn(3, 3, 1, 1, beats(1)), rules},
        {"a stored beat rewritten", bob, "updateGame2", turn(3, 3, 1, 2, amf::Value(rewritten)), rules},
        {"a stored beat made a pause", bob, "updateGame2", turn(3, 3, 1, 2, amf::Value(rekinded)), rules},
        {"an extra beat for the right target", bob, "updateGame2", turn(3, 3, 1, 2, beats(3)), rules},
        {"a turn that adds only a pause", bob, "updateGame2", turn(3, 3, 1, 2, amf::Value(pauseOnly)), rules},
        {"a sequence that did not grow", bob, "updateGame2", turn(3, 3, 1, 2, beats(1)), rules},
        {"reporting the opponent's seen stage", bob, "updateGame2", turn(3, 3, 1, 2, beats(2), 2, 1), rules},
        {"seeing a stage not reached", bob, "updateGame2", turn(3, 3, 1, 2, beats(2), 0, 2), rules},
        {"a new game without the opponent's lives", alice, "createNewGame2", newGame(13, 0), rules},
        {"a new game with extra lives", alice, "createNewGame2", newGame(6, 5), rules},
        {"a new game at a later stage", alice, "createNewGame2", newGame(14, 3), rules},
        {"a new game with several beats", alice, "createNewGame2", newGame(15, 4), rules},
        {"a new game's one beat and an extra", alice, "createNewGame2", newGame(16, beats(2)), rules},
        {"an open game's one beat and an extra",
         alice,
         "createNewOpenRandomGame",
         {alice, "RandomOpponent1", 1, 1, beats(2)},
         rules},
        {"an open game at a later stage",
         alice,
         "createNewOpenRandomGame",
         {alice, "RandomOpponent1", 2, 2, beats(2)},
         rules},
        {"the winner's lives taken at the end",
         bob,
         "gameOver2",
         {game, "bob", alice, bob, 0, 0, false},
         rules},
    };
    for (const auto& refused : cases) expectRefusedWithoutChange(refused);

    // Down to his last life, bob can be given one back by a heart, never two.
    ASSERT_EQ(call(bob, "updateGame2", turn(3, 1, 1, 2, beats(2))).body, amf::Value(true));
    // Written out in full because the helper above builds bob's turns only. Alice hands bob's
    // single life back unchanged, which keeps 1 as the stored value for the next check.
    ASSERT_EQ(call(alice, "updateGame2", {game, alice, "alice", bob, 3, 1, 1, 3, beats(3), 1, 0, false}).body,
              amf::Value(true));
    push.takeSent();
    // Target and sequence are honest for this turn, 4 beats after 3, so the lives alone cause the
    // refusal: going from 1 to 3 would be two hearts, while 2 would be allowed.
    expectRefusedWithoutChange(
        {"three lives when one was stored", bob, "updateGame2", turn(3, 3, 1, 4, beats(4)), rules});
}

// Keeps its own model of the rules beside the service and plays both sides in turn, so an error in
// counting at any stage or at a change of stage shows up at that very turn.
TEST_F(CallChecksTest, EachTurnAddsExactlyTheBeatsOfItsStage) {
    // Through every stage, each new one's fresh sequence included: one beat more or one fewer than the
    // stage adds is refused, the honest turn accepted.
    std::int64_t stage = 1;
    // Alice's opening beat is already stored, so the count starts at 1 and bob moves first.
    std::int64_t target = 1;
    std::int64_t by = bob;
    for (int turnsLeft = 30; turnsLeft > 0; --turnsLeft) {
        target += stage;
        // A turn adds as many beats as the stage number. Reaching ten times that number starts the
        // next stage with a fresh sequence of that stage's size: at stage 1, 9 + 1 = 10 leads to
        // stage 2 with 2 beats, and at stage 2, 18 + 2 = 20 leads to stage 3 with 3. Each of the
        // first three stages takes nine turns to leave, so stage 4 begins at turn 27 of the 30.
        if (stage < 4 && target >= 10 * stage) target = ++stage;
        const bool isAlice = by == alice;
        // Varies only the sequence. The target sent along stays the honest one, so the two
        // disagree in the refused calls.
        const auto turnWith = [&](int beatCount) {
            return std::vector<amf::Value>{game,
                                           by,
                                           "p",
                                           isAlice ? bob : alice,
                                           3,
                                           3,
                                           stage,
                                           target,
                                           beats(beatCount),
                                           isAlice ? stage : 0,
                                           isAlice ? 0 : stage,
                                           false};
        };
        // Kept in a named variable because the refusal record holds a bare pointer to its text.
        const std::string at = "stage " + std::to_string(stage) + ", " + std::to_string(target) + " beats";
        // Both wrong counts go first. Since a refusal changes nothing, it is still the same
        // player's turn and the honest call below starts from the same state.
        for (const int wrong : {-1, 1}) {
            expectRefusedWithoutChange({at.c_str(), by, "updateGame2",
                                        turnWith(static_cast<int>(target) + wrong),
                                        faultcode::kAgainstRules});
        }
        // Stops the test at once on failure, because all later turns build on this one being
        // stored.
        ASSERT_EQ(call(by, "updateGame2", turnWith(static_cast<int>(target))).body, amf::Value(true)) << at;
        push.takeSent();
        by = isAlice ? bob : alice;
    }
    EXPECT_EQ(onlyGame(alice)["gameStage"], amf::Value(4));
}

// The counterpart of the refusal tests: tightening a rule too far breaks honest games, and this is
// where it shows.
TEST_F(CallChecksTest, EveryMoveTheRulesMakeIsAccepted) {
    const auto turn = [&](std::int64_t by, std::int64_t lives1, std::int64_t lives2, std::int64_t stage,
                          std::int64_t target, const amf::Value& sequence) {
        // The mover is sent first and the opponent fourth, but lives and seen stages keep player
        // order whoever moves. The mover reports the current stage as seen for himself and 0 for
        // the other.
        const bool isAlice = by == alice;
        return std::vector<amf::Value>{game,
                                       by,
                                       "p",
                                       isAlice ? bob : alice,
                                       lives1,
                                       lives2,
                                       stage,
                                       target,
                                       sequence,
                                       isAlice ? stage : 0,
                                       isAlice ? 0 : stage,
                                       false};
    };
    // Bob loses two lives on the way, then takes a heart back; the kept records may come back with
    // numbers written differently and durations clamped again.
    amf::Array kept = beats(2).asArray();
    // The same position that the refusal test rewrites. Here pad 2 is written as 2.0 and the
    // duration differs, and both must still count as the stored beat.
    kept.dense[1] = amf::Object{{"type", "beat"}, {"beat", 2.0}, {"duration", 2000}};
    // Bob drops from 3 lives to 1 within a single turn, which is allowed. Two turns later he sends
    // 2, one more than stored, which is the most a heart can give.
    EXPECT_EQ(call(bob, "updateGame2", turn(bob, 3, 1, 1, 2, amf::Value(kept))).body, amf::Value(true));
    EXPECT_EQ(call(alice, "updateGame2", turn(alice, 3, 1, 1, 3, beats(3))).body, amf::Value(true));
    EXPECT_EQ(call(bob, "updateGame2", turn(bob, 3, 2, 1, 4, beats(4))).body, amf::Value(true));

    // On to stage 4, which never ends: each stage starts afresh at its own number of beats.
    std::int64_t stage = 1;
    // The three turns above left 4 beats stored, and bob made the last of them, so alice is next.
    std::int64_t target = 4;
    std::int64_t by = alice;
    // Stage 4 begins at turn 24. The 16 turns after it bring the sequence from 4 to 68 beats, well
    // past 40, where a stage that ended by the same rule would have stopped.
    for (int turnsLeft = 40; turnsLeft > 0; --turnsLeft) {
        target += stage;
        const bool ends = stage < 4 && target >= 10 * stage;
        if (ends) target = ++stage;
        SCOPED_TRACE("stage " + std::to_string(stage) + ", " + std::to_string(target) + " beats");
        const auto reply =
            call(by, "updateGame2", turn(by, 3, 2, stage, target, beats(static_cast<int>(target))));
        EXPECT_EQ(reply.body, amf::Value(true));
        by = by == alice ? bob : alice;
    }
    EXPECT_EQ(onlyGame(alice)["gameStage"], amf::Value(4));
}

// Bob signed up by e-mail and has no display name, first name or picture, so his account's empty
// fields must win over the ones alice sent for him.
TEST_F(CallChecksTest, AnOpponentWithAnAccountIsShownAsTheAccountSays) {
    call(bob, "updateUsername", {bob, "bobby"});
    const auto created = call(alice, "createNewGame2",
                              {alice, "", "", "", "", "", 3, 0, "bobby", "", "Evil Name", "Evil", "evil.png",
                               3, 1, 1, beats(1), false});
    const auto id = created.body[0];
    // Bob also plays in the game from the set-up, so the new one is picked out by its id. Without
    // this flag the test would pass even if the new game were missing from his list.
    bool seen = false;
    for (const amf::Value& record : checkInGames(bob).asArray().dense) {
        if (record["id"] != id) continue;
        seen = true;
        EXPECT_EQ(record["p2uid"], amf::Value(bob));
        EXPECT_EQ(record["p2name"], amf::Value(""));
        EXPECT_EQ(record["p2firstname"], amf::Value(""));
        EXPECT_EQ(record["p2icon"], amf::Value(""));
    }
    EXPECT_TRUE(seen);
}

// A uid sent as text or as a whole double has to match the session's number just like an integer.
// A fraction such as 1.5 is refused in the test of wrong types.
TEST_F(CallChecksTest, IdsMayArriveAsTextOrWholeDoubles) {
    EXPECT_EQ(call(alice, "checkIn", {std::to_string(alice)}).body[0].size(), 1U);
    auto turn = turnArgs(game, bob, alice, beats(2));
    turn[0] = static_cast<double>(game);
    turn[1] = std::to_string(bob);
    turn[3] = static_cast<double>(alice);
    EXPECT_EQ(call(bob, "updateGame2", turn).body, amf::Value(true));
    // The submitter was sent as text but reads back as bob's numeric uid, so the id is converted
    // before it is stored.
    EXPECT_EQ(onlyGame(alice)["lastTurnById"], amf::Value(bob));
}

// Every text, sequence and count a client sends is bounded; past the bound the call is refused
// and nothing is stored, at the bound it is taken.
TEST_F(CallChecksTest, TextsAndSequencesPastTheirBoundsAreRefusedAndStoreNothing) {
    const std::string bad = faultcode::kBadArguments;
    // One letter past the bound, the smallest text that must be refused; an error of one in the
    // comparison would let it through.
    const auto over = [](std::size_t bound) { return std::string(bound + 1, 'x'); };
    const auto newGameWith = [&](std::size_t at, const amf::Value& value) {
        auto args = newGameAs(alice);
        args[at] = value;
        return args;
    };
    const auto turnWith = [&](std::size_t at, const amf::Value& value) {
        auto args = turnArgs(game, bob, alice, beats(2));
        args[at] = value;
        return args;
    };
    // Puts one made-up record behind an otherwise honest opening, so that record alone is to blame
    // for the refusal.
    const auto record = [](std::vector<amf::Field> fields) {
        amf::Array sequence = beats(1).asArray();
        sequence.dense.emplace_back(amf::Object(std::move(fields)));
        return amf::Value(std::move(sequence));
    };
    std::vector<amf::Field> wide;  // short texts, each its own, past the sequence's bytes in all
    // Each value is 59 to 61 letters long and together they exceed 9,000, with the field names on
    // top. AMF3 writes a repeated string as a short reference, so equal texts would take far less
    // room; the number in front keeps them distinct.
    for (int i = 0; i < 150; ++i)
        wide.emplace_back("field" + std::to_string(i), std::to_string(i) + std::string(58, 'w'));
    amf::Array pushIds;
    // The loop includes the bound itself and so makes one id more than is allowed.
    for (std::size_t i = 0; i <= limits::kPushIds; ++i) pushIds.dense.emplace_back("id-" + std::to_string(i));
    const std::optional<std::int64_t> none;

    // The bounds on text hold wherever a client can send it: names, addresses, dates, push ids and
    // the fields inside sequence records. All rows give the bad-arguments code, also the overlong
    // sequences, which would break the rules of play too.
    const Refused cases[] = {
        {"a 200,000-letter first name", alice, "createNewGame2", newGameWith(4, std::string(200000, 'n')),
         bad},
        {"a first name past its bound", alice, "createNewGame2", newGameWith(4, over(limits::kFirstName)),
         bad},
        {"an opponent's name past its bound", alice, "createNewGame2", newGameWith(10, over(limits::kName)),
         bad},
        {"a username past its bound",
         none,
         "createUserAccount",
         {over(limits::kUsername), "ursula@example.org", "secret"},
         bad},
        {"an e-mail address past its bound",
         none,
         "createUserAccount",
         {"ursula", over(limits::kEmail), "secret"},
         bad},
        {"a new username past its bound", alice, "updateUsername", {alice, over(limits::kUsername)}, bad},
        {"a picture address past its bound",
         alice,
         "updateFacebookInfo",
         {alice, "fb-alice", "", "", over(limits::kIcon)},
         bad},
        {"a submitter name past its bound", bob, "updateGame2", turnWith(2, over(limits::kName)), bad},
        {"a loser name past its bound",
         bob,
         "gameOver2",
         {game, over(limits::kName), alice, bob, 3, 0, false},
         bad},
        {"a date text past its bound",
         alice,
         "submitCoinRegenStartDate",
         {alice, over(limits::kDateText), 3},
         bad},
        {"too many push ids",
         none,
         "createUserAccount",
         {"ursula", "ursula@example.org", "secret", pushIds},
         bad},
        {"a push id past its bound",
         none,
         "createUserAccount",
         {"ursula", "ursula@example.org", "secret", amf::Array{over(limits::kPushId)}},
         bad},
        {"a 900 KiB sequence", alice, "createNewGame2", newGameWith(16, beats(20000)), bad},
        {"more records than stage 1 holds", alice, "createNewGame2",
         newGameWith(16, beats(static_cast<int>(limits::recordsAtStage(1)))), bad},
        {"more records than the turn's stage holds", bob, "updateGame2",
         turnWith(8, beats(static_cast<int>(limits::recordsAtStage(1)))), bad},
        {"a sound name past its bound", alice, "createNewGame2",
         newGameWith(16, record({{"type", "beat"}, {"soundName", over(limits::kRecordText)}})), bad},
        {"a glow name past its bound",
         alice,
         "createNewOpenRandomGame",
         {alice, "RandomOpponent1", 1, 1,
          record({{"type", "beat"}, {"glowStyle", over(limits::kRecordText)}})},
         bad},
        {"a record past the byte budget", alice, "createNewGame2", newGameWith(16, record(wide)), bad},
    };
    for (const auto& refused : cases) expectRefusedWithoutChange(refused);

    // Texts of exactly the allowed length must be taken. The opponent's username belongs to no
    // account, which is no obstacle: a game can be opened against a player who has yet to sign up.
    auto named = newGameAs(alice);
    named[4] = std::string(limits::kFirstName, 'n');
    named[8] = std::string(limits::kUsername, 'u');
    EXPECT_TRUE(call(alice, "createNewGame2", named).body[0].isInteger());
}

// Fills the limits for a pair of players, for an opponent without an account and for open random
// games, then tries one more of each.
TEST_F(CallChecksTest, OneAccountKeepsOnlySoManyGamesRunningAgainstAnother) {
    const std::string over = faultcode::kOverLimit;
    // Each its own request (a name of its own), not a resent one.
    const auto against = [&](std::int64_t p1, const std::string& p2, std::size_t nth = 0) {
        // The number goes into the creator's name, the position that makes otherwise equal calls
        // count as different requests.
        return std::vector<amf::Value>{
            p1, "",       "",   "Player " + std::to_string(nth), "", "", 3, 0, p2, "", "", "", "", 3, 1,
            1,  beats(1), false};
    };
    // Starts at 1 because the set-up already opened a game between alice and bob. The next loop
    // starts at 0, as nobody-yet has no games so far.
    for (std::size_t n = 1; n < limits::kOpenGamesPerPair; ++n)
        call(alice, "createNewGame2", against(alice, "bob", n));
    for (std::size_t n = 0; n < limits::kOpenGamesPerPair; ++n)
        call(alice, "createNewGame2", against(alice, "nobody-yet", n));
    // Carol's game from the set-up takes one place, so this too starts at 1. The opponent names
    // run from 101 upwards and avoid the ones used in the set-up and in the refused call.
    for (std::size_t n = 1; n < limits::kOpenRandomGames; ++n)
        call(carol, "createNewOpenRandomGame",
             {carol, "RandomOpponent" + std::to_string(100 + n), 1, 1, beats(1)});
    // The limit belongs to the pair, whichever of the two opens the game, and an opponent without
    // an account is matched by username regardless of case.
    const Refused cases[] = {
        {"alice's next game against bob", alice, "createNewGame2", against(alice, "bob"), over},
        {"bob's against alice: the same pair", bob, "createNewGame2", against(bob, "alice"), over},
        {"a player without an account yet", alice, "createNewGame2", against(alice, "NOBODY-yet"), over},
        {"carol's next open random game",
         carol,
         "createNewOpenRandomGame",
         {carol, "RandomOpponent9", 1, 1, beats(1)},
         over},
    };
    push.takeSent();
    for (const auto& refused : cases) expectRefusedWithoutChange(refused);

    // A game that ends makes room for the next.
    call(bob, "gameOver2", {game, "bob", alice, bob, 3, 0, false});
    // The very arguments refused in the table are accepted now, so the finished game no longer
    // counts towards the limit.
    EXPECT_TRUE(call(alice, "createNewGame2", against(alice, "bob")).body[0].isInteger());
    EXPECT_TRUE(call(mallory, "createNewGame2", against(mallory, "bob")).body[0].isInteger())
        << "another pair";
}

// However many accounts open games against bob, his check-in lists a bounded number of them, his
// own games first.
TEST_F(CallChecksTest, ACheckInStaysBoundedWhateverOthersDid) {
    // Bob answers alice's game, which makes it one he has played in and not a mere invitation. The
    // order of the list is checked against it at the end.
    call(bob, "updateGame2", turnArgs(game, bob, alice, beats(2)));
    const amf::Value largest = beats(1);  // a new game holds one beat
    std::size_t opened = 0;
    // Goes on until more games have been opened than a check-in lists. A new account takes over
    // after each full batch, so the limit per pair is reached but not exceeded.
    for (int account = 0; opened <= limits::kListedGames; ++account) {
        // Writes the account straight into the store with nothing but a username, which is all
        // that opening a game needs here.
        const auto hostile = inTransaction(*store, [&](StoreTransaction& tx) {
            Account made;
            made.username = "hostile" + std::to_string(account);
            return tx.insertAccount(made);
        });
        for (std::size_t n = 0; n < limits::kOpenGamesPerPair; ++n, ++opened) {
            std::string name(limits::kName, 'h');
            // Eight digits replace eight letters, so the name stays exactly at its bound while
            // differing from game to game.
            name.replace(0, 8, std::to_string(10000000 + n));  // each game its own request
            call(hostile, "createNewGame2",
                 {hostile, "", "", name, std::string(limits::kFirstName, 'h'),
                  std::string(limits::kIcon, 'h'), 3, 0, "bob", "", "", "", "", 3, 1, 1, largest, false});
        }
    }
    const CallResult reply = service->call(CallContext{bob, "", ""}, "checkIn", {bob, ""});
    // Encodes the reply as AMF3 to measure its real size, which a count of games alone would not
    // show.
    const auto bytes = amf::encodeAmf3(reply.body).size();
    const amf::Value games = checkInGames(bob);
    // More games than this were opened and bob's own comes on top, so an exact match proves that
    // the list was cut.
    EXPECT_EQ(games.size(), limits::kListedGames);
    EXPECT_EQ(games[0]["id"], amf::Value(game)) << "bob's own game comes first, before any invitation";
    // Allows each listed game a full stage 1 sequence at the record bound plus 8 KiB for its names
    // and other fields. The total depends on limits alone and not on how many accounts opened
    // games.
    EXPECT_LT(bytes, limits::kListedGames * (limits::recordsAtStage(1) * limits::kRecordBytes + 8 * 1024));
}

}  // namespace
}  // namespace veltrino::server::testing
