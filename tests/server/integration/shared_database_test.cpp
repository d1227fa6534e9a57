/*
 * Runs two service processes against one PostgreSQL schema and checks that players cannot tell
 * which one they talk to. Players sign up on different processes, play against each other, and
 * later move over to repeat a request. Check-ins must show what the other process stored, and a
 * repeated request must succeed without changing anything. The push tests make a note on one
 * process and poll for it on the other.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "protocol/amf/Reading.h"
#include "tests/server/integration/relay_client.h"
#include "tests/support/PostgresSchema.h"
#include "tests/support/TempFolder.h"
#include "tests/support/live/LiveService.h"

namespace veltrino::server::testing {
namespace {

using amf::readId;
using amf::truthy;
using amf::Value;

// Two service processes on one PostgreSQL database, as an operator runs more than one machine, with
// one push relay key between them.
class SharedDatabase : public ::testing::Test {
protected:
    // The folder and the schema come before the services so that they are destroyed after both
    // processes have ended.
    support::TempFolder keys;
    std::optional<PostgresSchema> schema;
    std::optional<LiveService> first;
    std::optional<LiveService> second;

    void SetUp() override {
        std::string why;
        // Returns before the optionals are filled; the test bodies, which dereference them, do not
        // run after a skip.
        if (!PostgresSchema::available(why)) GTEST_SKIP() << why;
        schema.emplace();
        const std::vector<std::string> key{"--push-key", (keys / "push.key").string()};
        first.emplace(OnDatabase{schema->uri()}, key);
        second.emplace(OnDatabase{schema->uri()}, key);
    }
};

TEST_F(SharedDatabase, EitherProcessServesEveryPlayerAndAnswersTheOthersRetriesAsRetries) {
    Player alice = first->signUp("alice");
    Player bob = second->signUp("bob");
    // Kept in a variable because the same request is sent again later from the other process.
    const auto create = newGameArguments(alice, "bob", "", beatsOf(1));
    ASSERT_TRUE(truthy(alice.result("createNewGame2", create)));
    const std::int64_t id = newestGameWith(bob.checkIn(), alice.uid);
    ASSERT_GT(id, 0) << "a game made on one process is seen on the other";

    const std::vector<Value> turn{id, bob.uid, "bob", alice.uid, 3, 3, 1, 2, beatsOf(2), 0, 1, false};
    ASSERT_TRUE(truthy(bob.result("updateGame2", turn)));
    // Serves as the state to compare with after both requests have been repeated.
    const Value afterTurn = alice.checkIn();
    EXPECT_EQ(readId(gameIn(afterTurn, id)["lastTurnById"]), bob.uid);

    // The clients' retries after a time-out may land on the other process.
    bob.moveTo(first->baseUrl());
    alice.moveTo(second->baseUrl());
    EXPECT_TRUE(truthy(bob.result("updateGame2", turn))) << "the resent turn still answers success";
    EXPECT_TRUE(truthy(alice.result("createNewGame2", create)));
    EXPECT_EQ(alice.checkIn(), afterTurn) << "neither resent call changed anything";
}

TEST_F(SharedDatabase, ATurnStoredByOneProcessIsInTheNextCheckInOnTheOther) {
    Player ann = first->signUp("ann");
    Player bob = second->signUp("bob");
    ASSERT_TRUE(truthy(ann.result("createNewGame2", newGameArguments(ann, "bob", "", beatsOf(1)))));
    const std::int64_t id = newestGameWith(ann.checkIn(), bob.uid);
    // Lets the first process answer for ann once more just before the turn. If it kept that answer
    // without noticing the other's write, the check below would see the old state.
    ann.checkIn();
    ASSERT_TRUE(truthy(
        bob.result("updateGame2", {id, bob.uid, "bob", ann.uid, 3, 3, 1, 2, beatsOf(2), 0, 1, false})));
    EXPECT_EQ(readId(gameIn(ann.checkIn(), id)["lastTurnById"]), bob.uid)
        << "the first process answered from what it knew before the turn";
}

// Each game with other beats, so that none reads as a resent request (which notifies nobody).
void startGame(Player& creator, const std::string& opponent, int nth) {
    // A failed assertion in this helper returns from the helper alone; the calling test goes on.
    ASSERT_TRUE(truthy(creator.result(
        "createNewGame2", newGameArguments(creator, opponent, "", beatsOf(1, 1.7e12 + 1000.0 * nth)))));
}

nlohmann::json heardWithin(std::future<nlohmann::json>& poll, const char* what) {
    // Does not stop on a time-out: the failure is recorded, and get then waits for the poll to
    // end.
    EXPECT_EQ(poll.wait_for(std::chrono::seconds(10)), std::future_status::ready) << what;
    return poll.get();
}

TEST_F(SharedDatabase, ANoteReachesTheDeviceWhicheverProcessItPollsAndOnlyOnce) {
    const std::string annDevice = registerDevice(first->baseUrl());
    const std::string bobDevice = registerDevice(second->baseUrl());
    Player ann = signUpWithDevice(*first, "ann", annDevice);
    Player bob = signUpWithDevice(*second, "bob", bobDevice);

    // Bob's poll is held by the second process while the game is made on the first, so the note
    // has to cross over.
    auto bobHears = pollLater(second->baseUrl(), bobDevice);
    startGame(ann, "bob", 1);
    const nlohmann::json toBob = heardWithin(bobHears, "the first process's note reached the second");
    ASSERT_EQ(toBob["notes"].size(), 1u) << toBob;
    EXPECT_EQ(toBob["notes"][0]["kind"], "newGame");

    // Ann's game gave her no note, so her first poll is answered by bob's game alone.
    auto annHears = pollLater(first->baseUrl(), annDevice);
    startGame(bob, "ann", 2);
    const nlohmann::json toAnn = heardWithin(annHears, "and the second's the first");
    ASSERT_EQ(toAnn["notes"].size(), 1u) << toAnn;

    // A note made on the process the device polls comes to it once, not again through the database.
    bob.moveTo(first->baseUrl());
    startGame(bob, "ann", 3);
    // Gives a second copy of the note time to arrive by way of the database before the device
    // asks.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Asks for what came after the note already read, in the same stream, so just the third game's
    // note may be in the answer. A doubled one would make the size 2.
    auto again = pollLater(first->baseUrl(), annDevice, toAnn["stream"], toAnn["notes"][0]["seq"]);
    const nlohmann::json once = heardWithin(again, "the kept note is answered at once");
    EXPECT_EQ(once["notes"].size(), 1u) << once;
}

}  // namespace
}  // namespace veltrino::server::testing
