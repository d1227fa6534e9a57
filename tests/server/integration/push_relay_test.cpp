/*
 * Checks the push relay from a device's side: a device registers, its id goes along with a new
 * account, and a poll is held open until another player's call produces a note. Polls run on
 * threads of their own, so the test can make a game while they wait. The relay's key file lies in
 * a folder of the fixture and survives a restart of the service. Ids the relay did not issue must
 * get a refusal without notes.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "protocol/amf/Reading.h"
#include "tests/server/integration/relay_client.h"
#include "tests/support/TempFolder.h"
#include "tests/support/live/LiveService.h"

namespace veltrino::server::testing {
namespace {

using amf::Value;
using nlohmann::json;

class PushRelayLive : public ::testing::Test {
protected:
    // Each game with other beats, so that none reads as a resent request (which notifies nobody).
    void startsGameAgainst(Player& creator, const std::string& opponent) {
        // The counter goes up first, so the first game is stamped 1.7e12 + 1000 and the second
        // 1.7e12 + 2000.
        const Value beats = beatsOf(1, 1.7e12 + 1000.0 * ++games_);
        EXPECT_TRUE(
            amf::truthy(creator.result("createNewGame2", newGameArguments(creator, opponent, "", beats))));
    }
    int games_ = 0;

    // Stands before the service because the service's arguments are built from this folder, and
    // members are initialised in order of declaration.
    support::TempFolder keys;
    LiveService service{{"--push-key", (keys / "push.key").string(), "--push-hold", "20"}};
};

TEST_F(PushRelayLive, ATurnByOneDeviceReachesTheOthersHeldPoll) {
    const std::string annId = registerDevice(service.baseUrl());
    const std::string bobId = registerDevice(service.baseUrl());
    ASSERT_FALSE(annId.empty());
    Player ann = signUpWithDevice(service, "ann", annId);
    Player bob = signUpWithDevice(service, "bob", bobId);

    // Both polls start before any game exists, so there is nothing to answer them with yet.
    auto bobHears = pollLater(service.baseUrl(), bobId);
    auto annHears = pollLater(service.baseUrl(), annId);
    startsGameAgainst(ann, "bob");
    // Well inside the 20-second hold: the note came with the turn, not with the hold's end.
    ASSERT_EQ(bobHears.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const json heard = bobHears.get();
    ASSERT_EQ(heard["notes"].size(), 1u) << heard.dump();
    EXPECT_EQ(heard["notes"][0]["kind"], "newGame");
    EXPECT_EQ(heard["notes"][0].size(), 2u) << "a sequence number and the kind, nothing about the game";

    // The poll stays open after this check; the same future is answered by bob's game below.
    EXPECT_EQ(annHears.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "ann's own turn is not news to ann";
    startsGameAgainst(bob, "ann");
    ASSERT_EQ(annHears.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(annHears.get()["notes"][0]["kind"], "newGame");
}

TEST_F(PushRelayLive, NotesWaitForAnAwayDeviceAndIdsOutliveARestartOfEitherSide) {
    const std::string annId = registerDevice(service.baseUrl());
    const std::string bobId = registerDevice(service.baseUrl());
    Player ann = signUpWithDevice(service, "ann", annId);
    // The returned player is not needed: what matters is that the account ties bob's device to his
    // name.
    signUpWithDevice(service, "bob", bobId);

    startsGameAgainst(ann, "bob");                                     // bob's game is closed: nobody polls
    // The note was made before this poll, so the answer shows that it was kept for the device.
    const json whileAway = pollLater(service.baseUrl(), bobId).get();  // bob's game starts again
    ASSERT_EQ(whileAway["notes"].size(), 1u) << whileAway.dump();
    const std::string stream = whileAway["stream"];
    // The stream and this number together say how far the device has read; both go into the poll
    // after the restart.
    const std::uint64_t seen = whileAway["notes"][0]["seq"];

    ASSERT_EQ(service.stop(), 0);
    service.start();
    // The old client points at the process that was stopped. Ann gets a new one and logs in again,
    // while bob's device goes on with just its old id.
    ann.client = service.client();
    ann.result("loginWithEmailFunction", {"ann@example.com", "pw-ann"});
    auto afterRestart = pollLater(service.baseUrl(), bobId, stream, seen);
    startsGameAgainst(ann, "bob");
    ASSERT_EQ(afterRestart.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const json heard = afterRestart.get();
    ASSERT_EQ(heard["notes"].size(), 1u) << "the id from before the restart still works: " << heard.dump();
    EXPECT_NE(heard["stream"], stream) << "a new run, so the old sequence numbers are not trusted";
}

TEST_F(PushRelayLive, AForgedOrForeignRegistrationGetsNothing) {
    const std::string bobId = registerDevice(service.baseUrl());
    Player ann = signUpWithDevice(service, "ann", registerDevice(service.baseUrl()));
    signUpWithDevice(service, "bob", bobId);
    long status = 0;
    relayCall(service.baseUrl(), "/push/register", {{"senderId", "111111111111"}}, &status);
    EXPECT_EQ(status, 403) << "another sender id";

    std::string forged = bobId;
    // Changes the last character to one that is certain to differ: 0 becomes 1, and anything else
    // becomes 0.
    forged.back() = forged.back() == '0' ? '1' : '0';
    // Puts a note in waiting for bob, so there is something an accepted id could have been given.
    startsGameAgainst(ann, "bob");
    for (const std::string& id : {forged, std::string(64, 'a'), std::string("bob")}) {
        SCOPED_TRACE(id);
        const json answer = relayCall(service.baseUrl(), "/push/poll", {{"registrationId", id}}, &status);
        EXPECT_EQ(status, 403);
        EXPECT_FALSE(answer.contains("notes"));
    }
}

}  // namespace
}  // namespace veltrino::server::testing
