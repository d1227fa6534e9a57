/*
 * Checks that check-in replies kept in memory disappear as soon as a write concerns their account,
 * and that a read overtaken by such a write cannot put old rows back. The first tests drive the
 * cache alone: a lookup hands out a ticket, the ticket goes back with the reply, and a forget in
 * between makes that fill void. The service tests then compare a caching service with a
 * non-caching one on the same store after each write, run turns against concurrent check-ins, and
 * let a transaction fail. The last test wraps the store so that a turn commits between a
 * check-in's read and its fill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "protocol/amf/Codec.h"
#include "server/service/CheckInCache.h"
#include "server/service/CheckInForgetting.h"
#include "server/store/StoreError.h"
#include "service_fixture.h"

namespace veltrino::server::testing {
namespace {

// The content is arbitrary: the cache tests look only at whether a reply is kept and how many
// bytes it takes.
amf::Value replyOf(std::size_t bytes) { return amf::Value::encoded(std::string(bytes, '\x01')); }

TEST(CheckInCache, AReadThatBeganBeforeACommittedWriteIsNotKept) {
    CheckInCache cache(1 << 20);
    // The ticket has to come from a lookup made before the rows are read, since it is what lets
    // the later fill be matched against forgets that happened meanwhile.
    const auto before = cache.find(7);
    ASSERT_FALSE(before.reply);
    cache.forget(7);  // a write to account 7 commits while the read runs
    cache.fill(before.ticket, replyOf(10));
    EXPECT_FALSE(cache.find(7).reply) << "the rows the write replaced were kept";

    const auto after = cache.find(7);
    cache.forget(8);  // another account's write does not matter
    cache.fill(after.ticket, replyOf(10));
    EXPECT_TRUE(cache.find(7).reply);
    cache.forget(7);
    EXPECT_FALSE(cache.find(7).reply);

    // Forgetting everything must also void tickets already handed out, including one for an
    // account with no reply kept, as here.
    const auto racing = cache.find(9);
    cache.forgetAll();
    cache.fill(racing.ticket, replyOf(10));
    EXPECT_FALSE(cache.find(9).reply);
}

TEST(CheckInCache, TwoReadsOfOneAccountFillingItKeepOneReplyAndCountItsBytesOnce) {
    CheckInCache cache(1 << 20);
    const auto first = cache.find(7);
    const auto second = cache.find(7);
    cache.fill(first.ticket, replyOf(1000));
    // Measured rather than written as 1000, because the cache may count more than the reply's own
    // bytes. The later checks need only the same total again.
    const std::size_t once = cache.heldBytes();
    cache.fill(second.ticket, replyOf(1000));
    EXPECT_EQ(cache.heldBytes(), once);
    cache.forget(7);
    // A new lookup is needed here: the tickets taken before the forget can no longer fill the
    // account.
    cache.fill(cache.find(7).ticket, replyOf(1000));
    EXPECT_EQ(cache.heldBytes(), once) << "a reply forgotten gives its bytes back";
}

TEST(CheckInCache, StaysWithinItsMemoryAndDropsTheOldestFirst) {
    constexpr std::size_t kMax = 64 * 1024;
    CheckInCache cache(kMax);
    // 500 replies of 1000 bytes come to 500,000 bytes against a limit of 65,536, so at most 65 fit
    // at once and the early accounts must have been dropped by the end. The limit is checked after
    // each fill, not just at the end.
    for (std::int64_t uid = 1; uid <= 500; ++uid) {
        cache.fill(cache.find(uid).ticket, replyOf(1000));
        ASSERT_LE(cache.heldBytes(), kMax);
    }
    EXPECT_TRUE(cache.find(500).reply);
    EXPECT_FALSE(cache.find(1).reply);
    // Writes to accounts that have no reply kept take room too, and give it back the same way.
    for (std::int64_t uid = 1000; uid < 100000; ++uid) cache.forget(uid);
    EXPECT_LE(cache.heldBytes(), kMax);
    cache.fill(cache.find(2000).ticket, replyOf(kMax));
    EXPECT_FALSE(cache.find(2000).reply) << "a reply larger than the whole cache is not kept";

    // An account whose record was dropped to make room may have been written after a read of it
    // began: that read is not kept either.
    CheckInCache small(4096);
    const auto racing = small.find(1);
    small.forget(1);
    // 198 further forgets in a 4096-byte cache are meant to push out the record that account 1 was
    // written. The ticket must still be refused then, so a missing record cannot be taken to mean
    // that nothing was written.
    for (std::int64_t uid = 2; uid < 200; ++uid) small.forget(uid);
    small.fill(racing.ticket, replyOf(10));
    EXPECT_FALSE(small.find(1).reply);
}

// The service keeping check-ins, beside one on the same database that keeps none: after each write
// both players' check-ins must read the same from either.
class CheckInCacheService : public ServiceTest {
protected:
    CheckInCacheService() {
        ServiceSettings none;
        none.checkInCacheBytes = 0;
        fresh.emplace(*store, identity, push, none);
    }

    // Encoding and decoding the body brings a reply kept in encoded form and one built from rows
    // to the same shape, so that comparing them compares their content.
    amf::Value checkInOf(GameService& from, std::int64_t uid) {
        return amf::decodeAmf3(amf::encodeAmf3(from.call(CallContext{uid, "", ""}, "checkIn", {uid}).body))
            .value();
    }

    void expectCurrent(const std::vector<std::int64_t>& players, const std::string& after) {
        for (const std::int64_t uid : players) {
            EXPECT_EQ(checkInOf(*service, uid), checkInOf(*fresh, uid))
                << "account " << uid << "'s check-in after " << after;
        }
    }

    // Optional because its settings are prepared in the constructor's body, after members have
    // been initialised.
    std::optional<GameService> fresh;
};

TEST_F(CheckInCacheService, EveryWriteIsSeenAtOnceByTheCheckInsOfEveryPlayerItConcerns) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const auto dave = signUp("dave");
    std::int64_t carol = 0;
    std::int64_t duel = 0;
    std::int64_t invitation = 0;
    std::int64_t open = 0;
    const auto createdFor = [&](const std::string& opponent) {
        return call(ann, "createNewGame2",
                    {ann, "ann", "", "Ann", "Ann", "", 3, 0, opponent, "", "", "", "", 3, 1, 1, beats(1),
                     false})
            .body[0]
            .asInteger();
    };
    // The order matters: later entries use ids that earlier ones store in duel, carol and open.
    // The lambdas capture by reference, so they see those values when they run, not the zeros
    // present while the list is built.
    const std::vector<std::pair<std::string, std::function<void()>>> writes = {
        {"a game made by username", [&] { duel = createdFor("bob"); }},
        {"a turn", [&] { call(bob, "updateGame2", turnArgs(duel, bob, ann, beats(2))); }},
        {"the answering turn", [&] { call(ann, "updateGame2", turnArgs(duel, ann, bob, beats(3))); }},
        {"a game for a player with no account yet", [&] { invitation = createdFor("carol"); }},
        {"that player's first check-in, which takes the game",
         [&] {
             carol = signUp("carol");
             checkInOf(*service, carol);
         }},
        {"a lost game",
         [&] {
             call(bob, "gameOver2", {duel, "bob", ann, bob, 3, 0, false});
         }},
        {"the prize claimed", [&] { call(ann, "updateClaimedPrize", {duel}); }},
        {"a new username",
         [&] {
             call(bob, "updateUsername", {bob, "robert"});
         }},
        {"the free coins",
         [&] {
             call(bob, "submitCoinRegenStartDate", {bob, "2014-03-05 10:00:00", 4});
         }},
        {"a Facebook identity",
         [&] {
             identity.addToken("token-ann", "fb-ann");
             call(ann, "updateFacebookInfo", {ann, "fb-ann", "Ann A", "Ann", "https://graph.example/ann"},
                  "token-ann");
         }},
        {"an open random game",
         [&] {
             call(dave, "createNewOpenRandomGame", {dave, "d", 1, 1, beats(1)});
         }},
        {"a random game taken",
         [&] { open = call(bob, "checkOpenRandomGamesIfNoneCreate", {bob}).body[2].asInteger(); }},
        {"a random game given back", [&] { call(bob, "cancelRandomGame", {open}); }},
    };
    for (const auto& [what, write] : writes) {
        // Worked out anew at each call, since carol's account appears during one of the writes:
        // for that entry it gives three players before the write and four after it.
        const auto everyone = [&] {
            std::vector<std::int64_t> all{ann, bob, dave};
            if (carol != 0) all.push_back(carol);
            return all;
        };
        // Without this round there might be no kept reply for the write to make stale, and a
        // missing forget would go unnoticed.
        for (const std::int64_t uid : everyone()) checkInOf(*service, uid);  // kept before the write
        write();
        expectCurrent(everyone(), what);
    }
    EXPECT_EQ(checkInOf(*service, ann)[0].size(), 2U) << "the duel and the invitation";
    EXPECT_EQ(checkInOf(*service, bob)[0].size(), 1U) << "the random game went back";
    EXPECT_GT(invitation, 0);
}

TEST_F(CheckInCacheService, AnswersAtOnceOnlyAKeptCheckInAndOnlyToItsOwnAccount) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const auto id = createGameByUsername(ann, "bob");
    const auto atOnce = [&](std::optional<std::int64_t> session, std::string_view method,
                            const std::vector<amf::Value>& args) {
        return service->callAtOnce(CallContext{session, "", ""}, method, args);
    };
    EXPECT_FALSE(atOnce(ann, "checkIn", {ann})) << "nothing kept yet";
    const amf::Value read = checkInOf(*service, ann);
    // The extra argument does not stop the kept reply from being used; the account asked for is
    // the same.
    const auto kept = atOnce(ann, "checkIn", {ann, "fbid"});
    ASSERT_TRUE(kept);
    EXPECT_EQ(amf::decodeAmf3(amf::encodeAmf3(kept->body)).value(), read);

    // A refusal is thrown even though ann's reply is kept at this point. An empty result would
    // only mean that the call has to go to the store.
    EXPECT_THROW(atOnce(bob, "checkIn", {ann}), Fault) << "another account's kept check-in";
    EXPECT_THROW(atOnce(std::nullopt, "checkIn", {ann}), Fault);
    EXPECT_THROW(atOnce(ann, "checkIn", {}), Fault);
    const auto turn = turnArgs(id, bob, ann, beats(2));
    EXPECT_FALSE(atOnce(bob, "updateGame2", turn)) << "a write always needs the store";
    call(bob, "updateGame2", turn);
    EXPECT_FALSE(atOnce(ann, "checkIn", {ann})) << "the turn made it go";
}

TEST_F(CheckInCacheService, UnderConcurrentTurnsAndCheckInsEachTurnIsInTheNextCheckIn) {
    constexpr int kGames = 4;
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    std::vector<std::int64_t> games;
    for (int g = 0; g < kGames; ++g) {
        // Each with a name of its own, or the later ones would read as resent requests.
        games.push_back(call(ann, "createNewGame2",
                             {ann, "", "", "Ann " + std::to_string(g), "Ann", "", 3, 0, "bob", "", "", "", "",
                              3, 1, 1, beats(1), false})
                            .body[0]
                            .asInteger());
    }
    // Gives -1 when the game is not in the check-in at all. That equals none of the targets 2 to
    // 8, so a missing game counts as stale too.
    const auto beatsIn = [&](std::int64_t uid, std::int64_t id) -> std::int64_t {
        const amf::Value reply = checkInOf(*service, uid);
        for (std::size_t i = 0; i < reply[0].size(); ++i) {
            if (reply[0][i]["id"] == amf::Value(id)) return reply[0][i]["currentMaxBeats"].asInteger();
        }
        return -1;
    };
    std::atomic<bool> playing{true};
    std::atomic<int> stale{0};
    std::vector<std::thread> threads;
    // Readers fill the cache again and again while the turns commit.
    for (const auto uid : {ann, bob}) {
        threads.emplace_back([&, uid] {
            while (playing) checkInOf(*service, uid);
        });
    }
    std::vector<std::thread> players;
    for (const auto id : games) {
        players.emplace_back([&, id] {
            // Bob plays the even targets and ann the odd ones, which keeps each game in turn:
            // seven turns per game, 28 over the four games.
            for (int target = 2; target <= 8; ++target) {
                const bool bobs = target % 2 == 0;
                service->call(CallContext{bobs ? bob : ann, "", ""}, "updateGame2",
                              turnArgs(id, bobs ? bob : ann, bobs ? ann : bob, beats(target)));
                // Exact equality holds because this thread alone plays this game, so no other turn
                // can move its beats between the reply and these two check-ins.
                if (beatsIn(ann, id) != target || beatsIn(bob, id) != target) ++stale;
            }
        });
    }
    // The readers are stopped only after the last turn, so that they keep refilling the cache for
    // as long as turns commit.
    for (auto& player : players) player.join();
    playing = false;
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(stale, 0) << "a check-in after a turn's reply did not show it";
    expectCurrent({ann, bob}, "every turn");
}

TEST_F(CheckInCacheService, AWriteThatFailsStillForgetsTheAccountsItTouched) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const auto carol = signUp("carol");
    const auto id = createGameByUsername(ann, "bob");
    // Each write is rolled back by the failure after it; its outcome counts as unknown all the same.
    struct Write {
        const char* what;
        std::function<void(StoreTransaction&)> write;
        std::vector<std::int64_t> touched;
    };
    const Write writes[] = {
        {"an account written", [&](StoreTransaction& tx) { tx.updateAccount(*tx.accountByUid(ann)); }, {ann}},
        {"a game written", [&](StoreTransaction& tx) { tx.updateGame(*tx.gameById(id)); }, {ann, bob}},
    };
    for (const Write& w : writes) {
        CheckInCache cache(1 << 20);
        for (const std::int64_t uid : {ann, bob, carol}) cache.fill(cache.find(uid).ticket, replyOf(10));
        // Held in a variable so that it lasts through the transaction. Being declared after the
        // cache, it is destroyed before it.
        const auto forgetting = forgetWrittenCheckIns(*store, cache);
        EXPECT_THROW(store->transact([&](StoreTransaction& tx) {
            w.write(tx);
            throw StoreError("the commit failed");
        }),
                     StoreError)
            << w.what;
        for (const std::int64_t uid : {ann, bob, carol}) {
            const bool touched = std::ranges::find(w.touched, uid) != w.touched.end();
            EXPECT_EQ(cache.find(uid).reply.has_value(), !touched) << w.what << ", account " << uid;
        }
    }
}

// A store that lets a write commit just after a read has taken its rows.
class RacingStore : public Store {
public:
    explicit RacingStore(Store& store) : store_(store) {}
    void transact(const std::function<void(StoreTransaction&)>& work) override { store_.transact(work); }
    void read(const std::function<void(StoreTransaction&)>& work) override {
        store_.read(work);
        // The hook is emptied before it runs, because the write it makes may itself read through
        // this store and would otherwise start the hook again without end. It therefore fires for
        // one read only.
        if (auto write = std::exchange(afterRead, nullptr)) write();
    }
    bool healthy() override { return store_.healthy(); }
    // Passed on so that whoever registers through the wrapper hears of commits made in the store
    // beneath, where the transactions really run.
    CommitHooks& commitHooks() override { return store_.commitHooks(); }

    std::function<void()> afterRead;

private:
    Store& store_;
};

TEST_F(CheckInCacheService, ACheckInRacingATurnNeverKeepsTheRowsTheTurnReplaced) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const auto id = createGameByUsername(ann, "bob");
    RacingStore racing(*store);
    GameService racy(racing, identity, push, ServiceSettings{});
    // Set only once the game exists and the service is built, so that the next read through the
    // wrapper is the check-in below.
    racing.afterRead = [&] {
        racy.call(CallContext{bob, "", ""}, "updateGame2", turnArgs(id, bob, ann, beats(2)));
    };
    // Ann made the game, so the rows read before bob's turn name her as last to play. Had this
    // reply been kept, the second check-in would name her again instead of bob.
    EXPECT_EQ(checkInOf(racy, ann)[0][0]["lastTurnById"], amf::Value(ann)) << "read before the turn";
    EXPECT_EQ(checkInOf(racy, ann)[0][0]["lastTurnById"], amf::Value(bob)) << "the next check-in";
}

}  // namespace
}  // namespace veltrino::server::testing
