#include <gtest/gtest.h>

#include <chrono>

#include "protocol/amf/Reading.h"
#include "tests/server/integration/relay_client.h"
#include "tests/support/TempFolder.h"
#include "tests/support/live/LiveService.h"
#include "tests/support/live/PrivateCluster.h"

namespace veltrino::server::testing {
namespace {

using amf::readId;
using amf::truthy;
using amf::Value;

TEST(DatabaseRestart, CallsFailClearlyWhileTheDatabaseIsDownAndSucceedOnceItIsBack) {
    PrivateCluster cluster;
    if (cluster.uri().empty()) GTEST_SKIP() << "no PostgreSQL server installed";
    LiveService service(OnDatabase{cluster.uri()});
    Player alice = service.signUp("alice");
    Player bob = service.signUp("bob");
    ASSERT_TRUE(truthy(alice.result("createNewGame2", newGameArguments(alice, "bob", "", beatsOf(1)))));
    const std::int64_t id = newestGameWith(alice.checkIn(), bob.uid);

    cluster.run("down");
    const std::vector<Value> turn{id, bob.uid, "bob", alice.uid, 3, 3, 1, 2, beatsOf(2), 0, 1, false};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(bob.faultCode("updateGame2", turn), "Veltrino.ServerError");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
        << "no hang on a dead database";

    cluster.run("up");
    EXPECT_TRUE(truthy(bob.result("updateGame2", turn)))
        << "the resent turn goes in once the database is back";
    // A restart cuts every pooled connection; the next calls open new ones by themselves.
    cluster.run("restart");
    const Value game = gameIn(alice.checkIn(), id);
    EXPECT_EQ(readId(game["currentMaxBeats"]), 2);
    EXPECT_EQ(readId(game["lastTurnById"]), bob.uid);
    EXPECT_TRUE(truthy(
        alice.result("updateGame2", {id, alice.uid, "alice", bob.uid, 3, 3, 1, 3, beatsOf(3), 1, 0, false})));
}

// The processes' link for push notes is cut by the restart too and opens again by itself.
TEST(DatabaseRestart, NotesCrossBetweenProcessesAgainAfterARestart) {
    PrivateCluster cluster;
    if (cluster.uri().empty()) GTEST_SKIP() << "no PostgreSQL server installed";
    support::TempFolder keys;
    const std::vector<std::string> options{"--push-key", (keys / "push.key").string(), "--push-hold", "2"};
    LiveService first(OnDatabase{cluster.uri()}, options);
    LiveService second(OnDatabase{cluster.uri()}, options);
    Player alice = first.signUp("alice");
    const std::string device = registerDevice(second.baseUrl());
    signUpWithDevice(second, "bob", device);

    cluster.run("restart");
    // A note made before the link is back reaches only its own process's devices, so try a few.
    bool heard = false;
    for (int tries = 0; tries < 15 && !heard; ++tries) {
        // A call, not a result: the first ones after the restart may get a fault.
        alice.client->call("createNewGame2", newGameArguments(alice, "bob", "", beatsOf(1, 1.7e12 + tries)));
        heard = !pollLater(second.baseUrl(), device).get()["notes"].empty();
    }
    EXPECT_TRUE(heard) << "no note crossed within 15 tries of 2 s";
}

}  // namespace
}  // namespace veltrino::server::testing
