#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/auth/Digest.h"
#include "server/auth/PasswordHash.h"
#include "server/auth/SessionManager.h"
#include "server/store/SqliteStore.h"
#include "temp_database.h"

namespace veltrino::server {
namespace {

TEST(PasswordHashTest, VerifiesOnlyTheRightPasswordAndNeverStoresItInTheClear) {
    const std::string hash = hashPassword("correct horse");
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0U);
    EXPECT_EQ(hash.find("correct horse"), std::string::npos);
    EXPECT_NE(hashPassword("correct horse"), hash);  // salted

    EXPECT_TRUE(verifyPassword(hash, "correct horse"));
    for (const char* wrong : {"", "Correct horse", "correct horse "})
        EXPECT_FALSE(verifyPassword(hash, wrong));
    // No password at all (a Facebook account) or a damaged hash never verifies.
    for (const std::string& stored : {std::string(), std::string("plain"), std::string(500, '$')}) {
        EXPECT_FALSE(verifyPassword(stored, "correct horse"));
    }
}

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
    store.transact([&](StoreTransaction& tx) { EXPECT_FALSE(tx.sessionAccount(aliceToken)); });

    std::string altered = aliceToken;
    altered[0] = altered[0] == 'a' ? 'b' : 'a';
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
    SessionManager remembering(store, std::chrono::hours(1));
    SessionManager forgetting(store, std::chrono::seconds(0));

    // Unknown, then issued elsewhere (another process on the same database): it counts at once.
    const std::string token(64, 'a');
    EXPECT_FALSE(remembering.verify(token));
    store.transact([&](StoreTransaction& tx) { tx.insertSession(hexDigest(token), alice); });
    EXPECT_FALSE(remembering.remembered(token)) << "memory alone knows only what was found";
    EXPECT_EQ(remembering.verify(token), alice);
    EXPECT_EQ(remembering.remembered(token), alice);
    EXPECT_EQ(forgetting.verify(token), alice);
    EXPECT_FALSE(forgetting.remembered(token)) << "remembered past its time";

    // Withdrawn in the store: refused once the remembered time is over, and not sooner.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "DELETE FROM sessions", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_FALSE(forgetting.verify(token));
    EXPECT_FALSE(forgetting.verify(token));
    EXPECT_EQ(remembering.verify(token), alice);
}

}  // namespace
}  // namespace veltrino::server
