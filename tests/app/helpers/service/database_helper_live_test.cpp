/*
 * Runs DatabaseHelper against a real server process over HTTP, with a fresh database in a
 * temporary folder and a local graph service. Each Device has its own profile store, and so its
 * own uid and session, while all of them share one transport and gateway. Tests send through await
 * or mustReply, which poll until the callback runs, then decode the reply with the service_records
 * functions and often check it from another player's device.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/helpers/service/DatabaseHelper.h"
#include "app/helpers/service/ServiceRecords.h"
#include "app/helpers/service/SessionToken.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "program/desktop/CurlHttpClient.h"
#include "protocol/amf/Reading.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/live/GraphService.h"
#include "tests/support/live/ServerProcess.h"

namespace veltrino::app {
namespace {

using amf::Value;
namespace records = service_records;

// One device: its own profile folder (so its own session token) and the shared transport.
struct Device {
    Device(const std::filesystem::path& folder, HttpClient& http, const std::string& gateway,
           std::function<std::string()> facebookToken = {})
        : store(folder), context{http, store, gateway, false, std::move(facebookToken)} {}
    // Gives 0 until signUp has stored a uid.
    [[nodiscard]] std::int64_t uid() const { return store.integer(profile_keys::uid).value_or(0); }

    // Must stay above context, which is built from it.
    ProfileStore store;
    GameServiceLink context;
};

class DatabaseHelperLiveTest : public ::testing::Test {
protected:
    DatabaseHelperLiveTest()
        : server_({"--db", server::testing::sqliteIn(folder_.path()), "--graph-base", graph_.baseUrl(),
                   "--facebook-app-id", server::testing::GraphService::kAppId, "--threads", "2"}),
          gateway_(server_.baseUrl() + "/serverService/gateway.php/") {}

    // The name is the profile's subfolder, so two devices need different names to have separate
    // sessions.
    std::unique_ptr<Device> device(const std::string& name, std::function<std::string()> facebookToken = {}) {
        return std::make_unique<Device>(folder_.path() / name, http_, gateway_, std::move(facebookToken));
    }

    struct Reply {
        // Kept apart from the value, because a reply may itself be null and would then look like
        // no reply.
        bool arrived = false;
        Value value;
    };

    // Polls like the main loop until the callback ran or the traffic settled with a fault.
    Reply await(const std::function<void(DatabaseHelper::Callback)>& send) {
        Reply reply;
        send([&](const Value& v) {
            reply.arrived = true;
            reply.value = v;
        });
        // A fault does not run the callback, so the in-flight count falling to zero is what ends
        // the wait then; 4000 rounds of 2 ms bound a request that hangs. With a sender that does
        // nothing, as in await([](auto) {}), the loop simply drains the traffic already out.
        for (int i = 0; i < 4000 && !reply.arrived && http_.inFlight() > 0; ++i) {
            http_.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return reply;
    }

    Value mustReply(const std::function<void(DatabaseHelper::Callback)>& send) {
        const Reply reply = await(send);
        // A missing reply is recorded as a failure but does not stop the test: the caller gets a
        // default Value and goes on.
        EXPECT_TRUE(reply.arrived) << "no reply; last trace: " << (traces_.empty() ? "" : traces_.back());
        return reply.value;
    }

    // An e-mail account; its uid and username go to the device's store as the sign-in screen does.
    void signUp(Device& d, const std::string& username) {
        DatabaseHelper db(d.context);
        const Value reply = mustReply([&](auto cb) {
            db.createUserAccount(cb, username, username + "@example.org", "pw-" + username);
        });
        // A positive reply[0] is the new uid and reply[1] the username; on failure reply[1] is
        // printed instead. ASSERT returns from the enclosing function, so signUp has to stay void.
        ASSERT_GT(records::integerOf(reply[0]), 0) << records::textOf(reply[1]);
        d.store.set(profile_keys::uid, records::integerOf(reply[0]));
        d.store.set(profile_keys::username, records::textOf(reply[1]));
        ASSERT_FALSE(sessionToken(d.store).empty()) << "account replies carry the session";
    }

    // Members are initialised in this order whatever the constructor lists: the server's arguments
    // need the folder and the graph service's address, and the gateway needs the server's address.
    support::TempFolder folder_;
    server::testing::GraphService graph_;
    server::testing::ServerProcess server_;
    std::string gateway_;
    CurlHttpClient http_;
    support::TraceCapture trace_;
    // A reference to the capture's own list, so lines traced later show up here without another
    // call.
    const std::vector<std::string>& traces_ = trace_.lines();
};

TEST_F(DatabaseHelperLiveTest, AWholeGameThroughTheClient) {
    auto ann = device("ann");
    auto bob = device("bob");
    // Stored before signUp, because creating an account sends the push ids found in the store. Ann
    // has an Android id and Bob an iOS one, so both argument forms reach the service.
    ann->store.set(profile_keys::androidPushNotifyIds, ProfileValue::Array{"ann-android"});
    bob->store.set(profile_keys::iOSPushNotifyIds, ProfileValue::Array{"bob-ios"});
    signUp(*ann, "ann");
    signUp(*bob, "bob");

    DatabaseHelper annDb(ann->context);
    const Value found = mustReply([&](auto cb) { annDb.getUserInfoByUsername(cb, "bob"); });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(records::userFromAmf(found[0]).uid, bob->uid());
    // An unknown name is answered with an empty list, not with a fault, so the callback still
    // runs.
    EXPECT_EQ(mustReply([&](auto cb) { annDb.getUserInfoByUsername(cb, "nobody"); }).size(), 0u);

    // Each entry starts where the one before it stopped, and the duration is the difference in
    // milliseconds: the pause runs from ...000 to ...250, so 250.0.
    const BeatSequence first{
        {"pause", 0, DateTime{1'700'000'000'000}, {}, {}, {}, DateTime{1'700'000'000'250}, 250.0},
        {"beat", 6, DateTime{1'700'000'000'250}, "8Bit", "normal", {}, DateTime{1'700'000'000'700}, 450.0}};
    NewGameArguments game;
    game.p1uid = ann->uid();
    game.p1username = "ann";
    game.p1fbid = "";
    game.p2username = "bob";
    game.beatsData = first;
    const Value created = mustReply([&](auto cb) { annDb.createNewGame(cb, game); });
    EXPECT_TRUE(amf::truthy(created));
    EXPECT_TRUE(amf::truthy(created[1])) << "bob has an account";

    DatabaseHelper bobDb(bob->context);
    const Value checkIn = mustReply([&](auto cb) { bobDb.checkIn(cb, bob->uid()); });
    // Element 0 holds the games and element 1 the account rows; the last two are plain integers.
    ASSERT_EQ(checkIn.size(), 4u);
    EXPECT_EQ(records::integerOf(checkIn[2]), 2);
    EXPECT_EQ(records::integerOf(checkIn[3]), 2);
    const auto games = records::gamesFromAmf(checkIn[0]);
    ASSERT_EQ(games.size(), 1u);
    const GameRecord& record = games[0];
    EXPECT_EQ(record.p1uid, ann->uid());
    // Creating the game counts as Ann's turn.
    EXPECT_EQ(record.lastTurnById, ann->uid());
    EXPECT_EQ(record.beatsData, first) << "the sequence comes back exactly as sent";
    EXPECT_EQ(record.winnerId, 0);

    // A turn carries the whole sequence so far with the new entries at the end, not just the new
    // ones.
    BeatSequence grown = first;
    grown.push_back(
        {"pause", 0, DateTime{1'700'000'100'000}, {}, {}, {}, DateTime{1'700'000'100'300}, 300.0});
    grown.push_back({"beat", 2, DateTime{1'700'000'100'300}, "blipSideSynth", "flameBeats", "StrobeLight",
                     DateTime{1'700'000'100'900}, 600.0});
    TurnArguments turn{record.id, bob->uid(), "bob", ann->uid(), 3, 3, 1, 2, grown, 0, 1};
    EXPECT_TRUE(amf::truthy(mustReply([&](auto cb) { bobDb.updateGame(cb, turn); })));
    // The same turn goes out twice. Ann's check-in below must still find four beat entries, so the
    // repeat may not append anything.
    EXPECT_TRUE(amf::truthy(mustReply([&](auto cb) { bobDb.updateGame(cb, turn); })))
        << "a resent turn still answers success";

    DatabaseHelper annAgain(ann->context);
    const auto annGames =
        records::gamesFromAmf(mustReply([&](auto cb) { annAgain.checkIn(cb, ann->uid()); })[0]);
    ASSERT_EQ(annGames.size(), 1u);
    EXPECT_EQ(annGames[0].lastTurnById, bob->uid());
    EXPECT_EQ(annGames[0].beatsData, grown);
    EXPECT_EQ(annGames[0].p2GameStageAdvanceSeen, 1);

    // The third field is the winner's uid and the fourth the loser's. Ann reports the result, and
    // Bob must then see himself as the winner.
    GameOverArguments over{record.id, "ann", bob->uid(), ann->uid(), 0, 3};
    EXPECT_TRUE(amf::truthy(mustReply([&](auto cb) { annAgain.gameOver(cb, over); })));
    EXPECT_TRUE(amf::truthy(mustReply([&](auto cb) { bobDb.updateClaimedPrize(cb, record.id); })));
    // bobDb has already checked in, and mustReply's callback does not clear dbCallInProgress, so
    // another checkIn on it would send nothing. A new helper starts with the flag clear.
    DatabaseHelper bobLater(bob->context);
    const auto ended =
        records::gamesFromAmf(mustReply([&](auto cb) { bobLater.checkIn(cb, bob->uid()); })[0]);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].winnerId, bob->uid());
    EXPECT_TRUE(ended[0].claimedPrize);
}

TEST_F(DatabaseHelperLiveTest, CheckInSendsOnceAndAFaultLeavesTheFlagSet) {
    auto ann = device("ann");
    auto bob = device("bob");
    signUp(*ann, "ann");
    signUp(*bob, "bob");

    DatabaseHelper db(ann->context);
    int replies = 0;
    // The helper leaves clearing the flag to its caller, so the handler does it as its first step.
    auto handler = [&](const Value&) {
        db.dbCallInProgress = false;
        ++replies;
    };
    db.checkIn(handler, ann->uid());
    db.checkIn(handler, ann->uid());
    EXPECT_EQ(http_.inFlight(), 1u);
    // Sends nothing new; it only polls until the request already out has been answered.
    await([](auto) {});
    EXPECT_EQ(replies, 1);

    // Another player's games are refused to this session: a fault, so the flag stays set.
    db.checkIn(handler, bob->uid());
    await([](auto) {});
    EXPECT_EQ(replies, 1);
    EXPECT_TRUE(db.dbCallInProgress);
    ASSERT_FALSE(traces_.empty());
    // rfind with position 0 can match only at the start, so this tests the line's prefix.
    EXPECT_EQ(traces_.back().rfind("DatabaseHelper badRes: ", 0), 0u) << traces_.back();
    // This request would be allowed, but the fault never ran the handler, so the flag still blocks
    // it.
    db.checkIn(handler, ann->uid());
    EXPECT_EQ(http_.inFlight(), 0u) << "dropped until the instance is replaced";
}

TEST_F(DatabaseHelperLiveTest, AccountAndCoinCallsAndTheDevelopmentVariants) {
    auto ann = device("ann");
    signUp(*ann, "ann");
    DatabaseHelper db(ann->context);

    const Value login =
        mustReply([&](auto cb) { db.loginWithEmailFunction(cb, "ann@example.org", "pw-ann"); });
    EXPECT_EQ(records::integerOf(login[0]), ann->uid());
    const Value wrong = mustReply([&](auto cb) { db.loginWithEmailFunction(cb, "ann@example.org", "nope"); });
    // Passes for whatever is not above zero, since only a positive number counts as a uid.
    EXPECT_FALSE(records::integerOf(wrong[0]) > 0) << "a wrong password is no sign-in";

    EXPECT_EQ(records::textOf(mustReply([&](auto cb) { db.updateUsername(cb, ann->uid(), "annie"); })),
              "annie");
    // The text carries an offset of its own, GMT+0100, so a service that parsed and rewrote the
    // date would fail the comparison below.
    const std::string date = "Wed Dec 23 10:15:00 GMT+0100 2026";
    mustReply([&](auto cb) { db.submitCoinRegenStartDate(cb, ann->uid(), date, 7); });
    const Value checkIn = mustReply([&](auto cb) { db.checkIn(cb, ann->uid()); });
    const auto row = records::accountRowFromAmf(checkIn[1][0]);
    EXPECT_EQ(row.currentFreeCoins, 7);
    EXPECT_EQ(row.coinRegenStartDate, date) << "the date text comes back unchanged";

    // The order matters: asking is what records the offer, so the first answer differs from 1 and
    // an identical second call gives 1.
    const Value special = mustReply([&](auto cb) { db.checkSawCoinSpecial(cb, ann->uid()); });
    EXPECT_NE(records::integerOf(special[0][0]), 1);
    EXPECT_EQ(records::integerOf(mustReply([&](auto cb) { db.checkSawCoinSpecial(cb, ann->uid()); })[0][0]),
              1)
        << "the first answer recorded the offer";

    // The database is new, so no open game is waiting and the caller is told to make one, which
    // the next call does.
    const Value search = mustReply([&](auto cb) { db.checkOpenRandomGamesIfNoneCreate(cb, ann->uid()); });
    EXPECT_EQ(records::textOf(search[0]), "noGamesMakeOne");
    const BeatSequence beats{{"pause", 0, DateTime{1}, {}, {}, {}, DateTime{201}, 200.0},
                             {"beat", 1, DateTime{201}, "8Bit", "normal", {}, DateTime{401}, 200.0}};
    EXPECT_TRUE(amf::truthy(mustReply([&](auto cb) {
        db.createNewOpenRandomGame(cb, ann->uid(), "RandomOpponent" + std::to_string(ann->uid()), 1, 1,
                                   beats);
    })));

    // A second account, because the open game is to be joined by someone other than its creator.
    auto dev = device("dev");
    signUp(*dev, "dev");
    dev->context.developmentMode = true;
    DatabaseHelper devDb(dev->context);
    const Value joined = mustReply([&](auto cb) { devDb.checkOpenRandomGamesIfNoneCreate(cb, dev->uid()); });
    ASSERT_EQ(records::textOf(joined[0]), "gotGame");
    // After the outcome text come the creator's uid, the game id and the beats.
    EXPECT_EQ(records::integerOf(joined[1]), ann->uid());
    EXPECT_EQ(records::beatsFromAmf(joined[3]), beats);
    const std::int64_t gameId = records::integerOf(joined[2]);
    mustReply([&](auto cb) { devDb.cancelRandomGame(cb, gameId); });  // its arrival is all the caller reads
    const Value again = mustReply([&](auto cb) { devDb.checkOpenRandomGamesIfNoneCreate(cb, dev->uid()); });
    ASSERT_EQ(records::textOf(again[0]), "gotGame") << "a cancelled game goes back to the queue";
    BeatSequence grown = beats;
    grown.push_back({"pause", 0, DateTime{401}, {}, {}, {}, DateTime{601}, 200.0});
    grown.push_back({"beat", 5, DateTime{601}, "8Bit", "normal", {}, DateTime{801}, 200.0});
    // The id comes from the first join. It is still right after the cancel and the second join,
    // because this is the one open game in the database.
    TurnArguments turn{
        gameId, dev->uid(), "RandomOpponent" + std::to_string(dev->uid()), ann->uid(), 3, 3, 1, 2, grown,
        0,      1};
    EXPECT_TRUE(amf::truthy(mustReply([&](auto cb) { devDb.updateGame(cb, turn); })))
        << "the development variant is a method the service knows";
}

}  // namespace
}  // namespace veltrino::app
