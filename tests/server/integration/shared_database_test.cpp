#include <gtest/gtest.h>

#include <optional>

#include "protocol/amf/Reading.h"
#include "tests/server/integration/live_service.h"
#include "tests/server/store/postgres_schema.h"

namespace veltrino::server::testing {
namespace {

using amf::readId;
using amf::truthy;
using amf::Value;

// Two service processes on one PostgreSQL database, as an operator runs more than one machine.
class SharedDatabase : public ::testing::Test {
protected:
    std::optional<PostgresSchema> schema;
    std::optional<LiveService> first;
    std::optional<LiveService> second;

    void SetUp() override {
        std::string why;
        if (!PostgresSchema::available(why)) GTEST_SKIP() << why;
        schema.emplace();
        first.emplace(OnDatabase{schema->uri()});
        second.emplace(OnDatabase{schema->uri()});
    }
};

TEST_F(SharedDatabase, EitherProcessServesEveryPlayerAndAnswersTheOthersRetriesAsRetries) {
    Player alice = first->signUp("alice");
    Player bob = second->signUp("bob");
    const auto create = newGameArguments(alice, "bob", "", beatsOf(1));
    ASSERT_TRUE(truthy(alice.result("createNewGame2", create)));
    const std::int64_t id = newestGameWith(bob.checkIn(), alice.uid);
    ASSERT_GT(id, 0) << "a game made on one process is seen on the other";

    const std::vector<Value> turn{id, bob.uid, "bob", alice.uid, 3, 3, 1, 2, beatsOf(2), 0, 1, false};
    ASSERT_TRUE(truthy(bob.result("updateGame2", turn)));
    const Value afterTurn = alice.checkIn();
    EXPECT_EQ(readId(gameIn(afterTurn, id)["lastTurnById"]), bob.uid);

    // The clients' retries after a time-out may land on the other process.
    bob.moveTo(first->baseUrl());
    alice.moveTo(second->baseUrl());
    EXPECT_TRUE(truthy(bob.result("updateGame2", turn))) << "the resent turn still answers success";
    EXPECT_TRUE(truthy(alice.result("createNewGame2", create)));
    EXPECT_EQ(alice.checkIn(), afterTurn) << "neither resent call changed anything";
}

}  // namespace
}  // namespace veltrino::server::testing
