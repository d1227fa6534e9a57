/*
 * Follows open random games from the queue to a second player and back. A creator puts a game up,
 * a searcher receives it in the same call that looks for it, and he may return it until he has
 * played a turn. The second test lets many threads search at once and compares their replies with
 * the store.
 */
#include <atomic>
#include <map>
#include <thread>

#include "service_fixture.h"

namespace veltrino::server::testing {
namespace {

using RandomGameTest = ServiceTest;

// The same name the service gives a player who takes an open game, so uid 7 appears as
// RandomOpponent7. The first test relies on this when it looks at bob's name in alice's record.
std::string pseudonym(std::int64_t uid) { return "RandomOpponent" + std::to_string(uid); }

TEST_F(RandomGameTest, AnOpenGameGoesToAnotherPlayerAndCanBeGivenBack) {
    const auto alice = signUp("alice");
    const auto bob = signUp("bob");
    const auto carol = signUp("carol");
    const auto noGames = amf::Value(amf::Array{"noGamesMakeOne"});

    EXPECT_EQ(call(alice, "checkOpenRandomGamesIfNoneCreate", {alice}).body, noGames);
    EXPECT_EQ(call(alice, "createNewOpenRandomGame", {alice, pseudonym(alice), 1, 1, beats(1)}).body,
              amf::Value(true));
    EXPECT_EQ(call(alice, "checkOpenRandomGamesIfNoneCreate", {alice}).body, noGames);  // never one's own
    {
        const amf::Value& open = onlyGame(alice);
        EXPECT_EQ(open["p1username"], amf::Value(pseudonym(alice)));
        // While nobody has taken the game, player 2 has uid 0 and the pseudonym without a number.
        EXPECT_EQ(open["p2uid"], amf::Value(0));
        EXPECT_EQ(open["p2username"], amf::Value("RandomOpponent"));
        EXPECT_EQ(open["lastTurnById"], amf::Value(alice));
    }

    const auto got = call(bob, "checkOpenRandomGamesIfNoneCreate", {bob}).body;
    // The reply holds the word gotGame, the creator's uid, the game's id and the sequence to
    // replay.
    ASSERT_EQ(got.size(), 4U);
    EXPECT_EQ(got[0], amf::Value("gotGame"));
    EXPECT_EQ(got[1], amf::Value(alice));
    EXPECT_EQ(got[3], beats(1));
    const auto id = got[2].asInteger();
    EXPECT_EQ(call(bob, "checkOpenRandomGamesIfNoneCreate", {bob}).body, got);  // a resent search
    // Bob holds the one open game, so carol must not get it as well.
    EXPECT_EQ(call(carol, "checkOpenRandomGamesIfNoneCreate", {carol}).body, noGames);
    EXPECT_EQ(onlyGame(alice)["p2username"], amf::Value(pseudonym(bob)));

    EXPECT_THROW(call(carol, "cancelRandomGame", {id}), Fault);  // not carol's to give back
    // Bob has not played yet, so the game returns to the queue and leaves his list. Carol's next
    // search finds it under the same id.
    call(bob, "cancelRandomGame", {id});
    call(bob, "cancelRandomGame", {id});  // resent: already back in the queue
    EXPECT_EQ(checkInGames(bob).size(), 0U);
    EXPECT_EQ(call(carol, "checkOpenRandomGamesIfNoneCreate", {carol}).body[2], amf::Value(id));

    // Once carol has played her first turn the game is hers for good.
    call(carol, "updateGame2", turnArgs(id, carol, alice, beats(2)));
    EXPECT_THROW(call(carol, "cancelRandomGame", {id}), Fault);
    EXPECT_EQ(call(bob, "checkOpenRandomGamesIfNoneCreate", {bob}).body, noGames);
}

// Sixteen searchers compete for six games. A search that looked for a game and took it in separate
// steps could give the same one to two players.
TEST_F(RandomGameTest, ManySimultaneousSearchesGetEachOpenGameOnce) {
    constexpr int kCreators = 6;
    constexpr int kSearchers = 16;
    std::vector<std::int64_t> creators, searchers;
    for (int i = 0; i < kCreators; ++i) {
        creators.push_back(signUp("creator" + std::to_string(i)));
        call(creators.back(), "createNewOpenRandomGame",
             {creators.back(), pseudonym(creators.back()), 1, 1, beats(1)});
    }
    for (int i = 0; i < kSearchers; ++i) searchers.push_back(signUp("searcher" + std::to_string(i)));

    // Sized before the threads start, so each thread writes its own element and needs no lock.
    std::vector<amf::Value> replies(kSearchers);
    // Holds the threads back until they have all been created, so that the searches overlap and
    // don't run one by one.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(kSearchers);
    for (int i = 0; i < kSearchers; ++i) {
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            replies[i] = call(searchers[i], "checkOpenRandomGamesIfNoneCreate", {searchers[i]}).body;
        });
    }
    go = true;
    // The replies are read only after the joins, when no thread writes to them any more.
    for (auto& thread : threads) thread.join();

    std::map<std::int64_t, std::int64_t> takerOf;
    int empty = 0;
    for (int i = 0; i < kSearchers; ++i) {
        if (replies[i][0] == amf::Value("noGamesMakeOne")) {
            ++empty;
            continue;
        }
        ASSERT_EQ(replies[i][0], amf::Value("gotGame"));
        // emplace reports false when the game id is already a key, which means two searchers were
        // given the same game.
        EXPECT_TRUE(takerOf.emplace(replies[i][2].asInteger(), searchers[i]).second) << "handed out twice";
    }
    EXPECT_EQ(takerOf.size(), static_cast<std::size_t>(kCreators));
    // Six games for sixteen searchers leave 16 - 6 = 10 without one.
    EXPECT_EQ(empty, kSearchers - kCreators);
    // Checks the store against the replies: the taker's check-in must list the game he was told he
    // got.
    for (const auto& [id, taker] : takerOf) EXPECT_EQ(onlyGame(taker)["id"], amf::Value(id));
}

}  // namespace
}  // namespace veltrino::server::testing
