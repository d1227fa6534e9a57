/*
 * Tests password hashing, the slowing of repeated wrong logins, and session tokens. Throttle and
 * session lifetime tests move a time of their own forward, so waits and expiry are exact and
 * nothing sleeps. The session tests pair a SessionManager with a SQLite file and tell apart what
 * the manager remembers from what the store holds, using second managers, a reopened store or a
 * separate connection.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/auth/Digest.h"
#include "server/auth/LoginThrottle.h"
#include "server/auth/PasswordHash.h"
#include "server/auth/SessionManager.h"
#include "server/store/sqlite/SqliteStore.h"
#include "temp_database.h"

namespace veltrino::server {
namespace {

TEST(PasswordHashTest, VerifiesOnlyTheRightPasswordAndNeverStoresItInTheClear) {
    const std::string hash = hashPassword("correct horse");
    // A result of 0 from rfind with start 0 means the hash begins with this prefix.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0U);
    EXPECT_EQ(hash.find("correct horse"), std::string::npos);
    EXPECT_NE(hashPassword("correct horse"), hash);  // salted

    EXPECT_TRUE(verifyPassword(hash, "correct horse"));
    // Near misses: nothing typed, another case, and a trailing space, so neither trimming nor case
    // folding may happen.
    for (const char* wrong : {"", "Correct horse", "correct horse "})
        EXPECT_FALSE(verifyPassword(hash, wrong));
    // No password at all (a Facebook account) or a damaged hash never verifies.
    for (const std::string& stored : {std::string(), std::string("plain"), std::string(500, '$')}) {
        EXPECT_FALSE(verifyPassword(stored, "correct horse"));
    }
}

TEST(LoginThrottleTest, WrongPasswordsMakeTheNextAttemptWaitLongerThenLockForAWhile) {
    using namespace std::chrono_literals;
    LoginThrottle throttle;
    auto now = LoginThrottle::Clock::time_point{} + 1000h;
    // Checks first that the attempt may go ahead, so each use also proves that the wait before it
    // is over at now.
    const auto fail = [&](std::string_view account, std::string_view address) {
        EXPECT_FALSE(throttle.waitFor(account, address, now)) << "an attempt that may go ahead";
        throttle.failed(account, address, now);
    };
    for (int i = 0; i < LoginThrottle::kPerAccount.free; ++i) fail("ann@example.org", "192.0.2.1");
    EXPECT_FALSE(throttle.waitFor("ANN@example.org", "192.0.2.1", now)) << "the free mistakes cost nothing";

    // Each wrong password past the free ones doubles the wait: 1 s, 2 s, 4 s ...
    std::vector<std::int64_t> waits;
    // Stops one failure short of the lock. The six waits collected here mean that lockAfter is
    // free + 7.
    for (int i = LoginThrottle::kPerAccount.free; i < LoginThrottle::kPerAccount.lockAfter - 1; ++i) {
        fail("ann@example.org", "192.0.2.1");
        // Asked from an address with no failures of its own, so the wait can only come from the
        // account.
        const auto wait = throttle.waitFor("ann@example.org", "198.51.100.7", now);
        ASSERT_TRUE(wait) << "the account waits from any address";
        waits.push_back(wait->count());
        // Moves on by exactly the wait; the next fail then shows that an attempt at that very
        // moment is allowed.
        now += *wait;
    }
    // The doubling is capped: the sixth wait would be 32 seconds and is held at 30.
    EXPECT_EQ(waits, (std::vector<std::int64_t>{1, 2, 4, 8, 16, 30}));
    // This is failure number lockAfter, which brings the full lock in place of another 30 seconds.
    fail("ann@example.org", "192.0.2.1");
    EXPECT_EQ(throttle.waitFor("ann@example.org", "", now), LoginThrottle::kPerAccount.lock) << "locked";
    EXPECT_FALSE(throttle.waitFor("bob@example.org", "198.51.100.7", now)) << "others are not held up";
    now += LoginThrottle::kPerAccount.lock;
    EXPECT_FALSE(throttle.waitFor("ann@example.org", "", now));
    // Had the old count been kept, one more failure would bring a wait at once.
    throttle.failed("ann@example.org", "", now);
    EXPECT_FALSE(throttle.waitFor("ann@example.org", "", now)) << "after a quiet spell it starts over";

    // One address guessing many accounts waits too, once past its own free count.
    for (int i = 0; i < LoginThrottle::kPerAddress.free; ++i)
        fail("guess" + std::to_string(i) + "@example.org", "203.0.113.9");
    // One failure past the address's free count, each on a different account. The fresh account
    // below has no failures, so its wait is due to the address, and from another address it has
    // none.
    throttle.failed("one-more@example.org", "203.0.113.9", now);
    EXPECT_TRUE(throttle.waitFor("fresh@example.org", "203.0.113.9", now));
    EXPECT_FALSE(throttle.waitFor("fresh@example.org", "192.0.2.1", now));

    // The right password lets the account start over.
    for (int i = 0; i <= LoginThrottle::kPerAccount.free; ++i) throttle.failed("cy@example.org", "", now);
    ASSERT_TRUE(throttle.waitFor("cy@example.org", "", now));
    throttle.succeeded("cy@example.org");
    EXPECT_FALSE(throttle.waitFor("cy@example.org", "", now));
}

// The inner block closes the first store and manager, so the tokens are later verified from the
// database file alone. Alice is issued a second token on the way, and her first one still has to
// work.
TEST(SessionManagerTest, TokensNameTheirAccountAcrossRestartsAndAreStoredOnlyHashed) {
    testing::TempDatabase db;
    std::string aliceToken, bobToken;
    std::int64_t alice = 0, bob = 0;
    {
        SqliteStore store(db.path());
        store.transact([&](StoreTransaction& tx) {
            alice = tx.insertAccount(Account{});
            bob = tx.insertAccount(Account{});
        });
        SessionManager sessions(store);
        aliceToken = sessions.issue(alice);
        bobToken = sessions.issue(bob);
        EXPECT_EQ(aliceToken.size(), 64U);  // 256 bits, hex
        EXPECT_NE(aliceToken, sessions.issue(alice));
    }
    SqliteStore store(db.path());
    SessionManager sessions(store);
    EXPECT_EQ(sessions.verify(aliceToken), alice);
    EXPECT_EQ(sessions.verify(bobToken), bob);
    // Looking up the token itself finds nothing, because sessions are stored under its digest.
    store.transact([&](StoreTransaction& tx) { EXPECT_FALSE(tx.storedSession(aliceToken)); });

    std::string altered = aliceToken;
    // Always changes the first character: an 'a' becomes 'b', anything else becomes 'a'.
    altered[0] = altered[0] == 'a' ? 'b' : 'a';
    // Besides the altered token, these are an empty one, one of 63 characters, one of 65, and one
    // of the right length made of NUL characters.
    for (const std::string& bad :
         {std::string(), altered, aliceToken.substr(1), aliceToken + "0", std::string(64, '\0')}) {
        EXPECT_FALSE(sessions.verify(bad)) << bad;
    }
}

TEST(SessionManagerTest, RemembersFoundSessionsForAWhileAndNeverUnknownOnes) {
    testing::TempDatabase db;
    SqliteStore store(db.path());
    std::int64_t alice = 0;
    store.transact([&](StoreTransaction& tx) { alice = tx.insertAccount(Account{}); });
    // The last argument is how long a found session is answered from memory: an hour here, no time
    // at all for the other manager.
    SessionManager remembering(store, SessionManager::kLifetime, std::chrono::hours(1));
    SessionManager forgetting(store, SessionManager::kLifetime, std::chrono::seconds(0));

    // Unknown, then issued elsewhere (another process on the same database): it counts at once.
    const std::string token(64, 'a');
    // This miss must not be remembered, or the session inserted below would still be refused.
    EXPECT_FALSE(remembering.verify(token));
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Written straight to the store, under the digest that verify looks up, so neither manager
    // learns of it except by asking the store.
    store.transact([&](StoreTransaction& tx) { tx.insertSession(hexDigest(token), alice, now); });
    EXPECT_FALSE(remembering.remembered(token)) << "memory alone knows only what was found";
    EXPECT_EQ(remembering.verify(token), alice);
    EXPECT_EQ(remembering.remembered(token), alice);
    EXPECT_EQ(forgetting.verify(token), alice);
    EXPECT_FALSE(forgetting.remembered(token)) << "remembered past its time";

    // Withdrawn in the store: refused once the remembered time is over, and not sooner.
    sqlite3* other = nullptr;
    // A connection of its own deletes the row without either manager being told. The forgetting
    // one asks the store and refuses; the remembering one answers from memory within its hour.
    ASSERT_EQ(sqlite3_open(db.path().c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "DELETE FROM sessions", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_FALSE(forgetting.verify(token));
    EXPECT_FALSE(forgetting.verify(token));
    EXPECT_EQ(remembering.verify(token), alice);
}

TEST(SessionManagerTest, ASessionEndsWhenUnusedForItsLifetimeOrRevoked) {
    testing::TempDatabase db;
    SqliteStore store(db.path());
    std::int64_t alice = 0;
    store.transact([&](StoreTransaction& tx) { alice = tx.insertAccount(Account{}); });
    auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    const auto clock = [&now] { return now; };
    constexpr std::chrono::hours kDay(24);
    // Unused sessions end after ten days and are remembered for 60 seconds, so the steps of
    // several days below always outlast the memory.
    SessionManager sessions(store, 10 * kDay, std::chrono::seconds(60), clock);

    // Used every nine days, it lives on: each use starts its time again.
    const std::string used = sessions.issue(alice);
    const std::string idle = sessions.issue(alice);
    for (int i = 0; i < 3; ++i) {
        // Three steps make 27 days, far past ten days from the issue, so only renewal on each use
        // keeps this session alive.
        now += 9 * kDay;
        EXPECT_EQ(sessions.verify(used), alice) << "use " << i;
    }
    EXPECT_FALSE(sessions.verify(idle)) << "unused for 27 days";
    // The expired session is gone from the store after the refused verify, not merely turned away.
    store.transact([&](StoreTransaction& tx) { EXPECT_FALSE(tx.storedSession(hexDigest(idle))); });
    // Exactly ten days after the last use already counts as expired.
    now += 10 * kDay;
    EXPECT_FALSE(sessions.verify(used)) << "unused for its whole lifetime";

    // Revoked, it ends at once, remembered or not, in this manager and in another on the store.
    const std::string revoked = sessions.issue(alice);
    // Has the session in use before it is revoked, so the checks below show that revoke clears the
    // memory as well.
    EXPECT_EQ(sessions.verify(revoked), alice);
    sessions.revoke(revoked);
    EXPECT_FALSE(sessions.remembered(revoked));
    EXPECT_FALSE(sessions.verify(revoked));
    // A new manager remembers nothing, so its refusal shows that the session has ended in the
    // store too.
    EXPECT_FALSE(SessionManager(store, 10 * kDay, std::chrono::seconds(60), clock).verify(revoked));
}

}  // namespace
}  // namespace veltrino::server
