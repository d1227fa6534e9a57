/*
 * Stores a game, a turn and a coin date, stops the service cleanly and starts it again on the same
 * data. Both players' full check-in replies must be the same as before the stop, and the game must
 * accept its next turn.
 */
#include <gtest/gtest.h>

#include "protocol/amf/Reading.h"
#include "tests/support/live/LiveService.h"

namespace veltrino::server::testing {
namespace {

using amf::truthy;
using amf::Value;

TEST(Restart, KeepsEveryAcknowledgedWriteAndTheSessions) {
    LiveService service;
    Player alice = service.signUp("alice");
    Player bob = service.signUp("bob");
    ASSERT_TRUE(truthy(alice.result("createNewGame2", newGameArguments(alice, "bob", "", beatsOf(1)))));
    const std::int64_t id = newestGameWith(alice.checkIn(), bob.uid);
    ASSERT_TRUE(truthy(
        bob.result("updateGame2", {id, bob.uid, "bob", alice.uid, 3, 2, 1, 2, beatsOf(2), 0, 1, false})));
    alice.result("submitCoinRegenStartDate", {alice.uid, "Wed Jan 10 08:00:00 GMT-0500 2024", 4});
    // Taken after the last write, so the comparison covers all of them.
    const Value aliceBefore = alice.checkIn();
    const Value bobBefore = bob.checkIn();

    EXPECT_EQ(service.stop(), 0) << "a clean stop on SIGTERM";
    service.start();
    for (Player* player : {&alice, &bob}) player->moveTo(service.baseUrl());  // the new server has a new port
    // No one logs in again after the move, so these calls also need the sessions to have been
    // stored.
    EXPECT_EQ(alice.checkIn(), aliceBefore);
    EXPECT_EQ(bob.checkIn(), bobBefore);
    EXPECT_TRUE(truthy(
        alice.result("updateGame2", {id, alice.uid, "alice", bob.uid, 2, 2, 1, 3, beatsOf(3), 1, 0, false})))
        << "the game goes on where it stopped";
}

}  // namespace
}  // namespace veltrino::server::testing
