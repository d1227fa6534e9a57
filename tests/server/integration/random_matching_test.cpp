/*
 * Tests how open random games are handed to searching players. The first test lets ten searchers
 * ask at the same moment for three open games and compares what they were given with what was
 * opened. The second follows one game through its states: not offered to its creator, taken by one
 * player, hidden from the next, and offered again after a cancel.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "protocol/amf/Reading.h"
#include "tests/support/live/LiveService.h"

namespace veltrino::server::testing {
namespace {

using amf::readId;
using amf::truthy;
using amf::Value;

// The creating call is checked just for success, so the id comes from the first entry of the
// creator's next check-in. It is 0 if that cannot be read.
std::int64_t openRandomGame(Player& creator, const Value& beats) {
    EXPECT_TRUE(
        truthy(creator.result("createNewOpenRandomGame",
                              {creator.uid, "RandomOpponent" + std::to_string(creator.uid), 1, 1, beats})));
    return readId(creator.checkIn()[0][0]["id"]).value_or(0);
}

TEST(RandomMatching, HandsEachOpenGameToExactlyOneOfManySearchers) {
    LiveService service;
    constexpr int kOpenGames = 3;
    constexpr int kSearchers = 10;
    std::set<std::int64_t> open;
    std::vector<Player> creators;
    creators.reserve(kOpenGames);
    for (int i = 0; i < kOpenGames; ++i) {
        creators.push_back(service.signUp("creator" + std::to_string(i)));
        open.insert(openRandomGame(creators.back(), beatsOf(1)));
    }
    std::vector<Player> searchers;
    searchers.reserve(kSearchers);
    for (int i = 0; i < kSearchers; ++i) searchers.push_back(service.signUp("searcher" + std::to_string(i)));

    // Sized beforehand so that each thread writes to an element of its own. That needs no lock,
    // and no element moves while the threads run.
    std::vector<Value> replies(kSearchers);
    std::vector<std::thread> threads;
    threads.reserve(kSearchers);
    for (int i = 0; i < kSearchers; ++i) {
        threads.emplace_back([&, i] {
            replies[i] = searchers[i].result("checkOpenRandomGamesIfNoneCreate", {searchers[i].uid});
        });
    }
    // The joins make the replies complete and readable from this thread.
    for (auto& thread : threads) thread.join();

    // A multiset keeps duplicates: with ids 5, 5 and 6 the set of them has two entries but this
    // has three.
    std::multiset<std::int64_t> handedOut;
    int none = 0;
    for (const Value& reply : replies) {
        if (reply[0] == Value("gotGame")) {
            handedOut.insert(readId(reply[2]).value_or(0));
            EXPECT_EQ(reply[3], beatsOf(1));
        } else {
            EXPECT_EQ(reply[0], Value("noGamesMakeOne"));
            ++none;
        }
    }
    // Equal sets mean that each open game was found and no unknown id was given out; the size
    // check after it rules out doubles.
    EXPECT_EQ(std::set(handedOut.begin(), handedOut.end()), open);
    EXPECT_EQ(handedOut.size(), open.size()) << "no game went to two searchers";
    // Ten searchers and three games leave seven with nothing.
    EXPECT_EQ(none, kSearchers - kOpenGames);
}

TEST(RandomMatching, NeverHandsOutYourOwnGameAndTakesBackCancelled) {
    LiveService service;
    Player creator = service.signUp("creator");
    Player first = service.signUp("first");
    Player second = service.signUp("second");
    const std::int64_t id = openRandomGame(creator, beatsOf(1));

    // The creator's own game is the one open game, so this shows it is passed over and not that
    // none exists.
    EXPECT_EQ(creator.result("checkOpenRandomGamesIfNoneCreate", {creator.uid})[0], Value("noGamesMakeOne"));
    const Value got = first.result("checkOpenRandomGamesIfNoneCreate", {first.uid});
    ASSERT_EQ(got[0], Value("gotGame"));
    EXPECT_EQ(readId(got[1]), creator.uid);
    EXPECT_EQ(readId(got[2]), id);
    // The game is now held by the first searcher and must not be offered twice.
    EXPECT_EQ(second.result("checkOpenRandomGamesIfNoneCreate", {second.uid})[0], Value("noGamesMakeOne"));

    // The cancel comes from the player who was given the game, not from its creator, and puts it
    // back among the open ones.
    first.result("cancelRandomGame", {id});
    const Value again = second.result("checkOpenRandomGamesIfNoneCreate", {second.uid});
    ASSERT_EQ(again[0], Value("gotGame"));
    EXPECT_EQ(readId(again[2]), id);
}

}  // namespace
}  // namespace veltrino::server::testing
