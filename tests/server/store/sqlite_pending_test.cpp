/*
 * Stores two games whose opponent has no account yet, one known by Facebook id and one by name,
 * and checks who is told of them before and after they are attached.
 */
#include <gtest/gtest.h>

#include "server/store/SqliteStore.h"
#include "temp_database.h"

namespace veltrino::server {
namespace {

TEST(SqlitePendingTest, PendingGamesAreSeenByFacebookIdOrUsernameUntilAttached) {
    testing::TempDatabase db;
    SqliteStore store(db.path());
    store.transact([](StoreTransaction& tx) {
        const auto creator = tx.insertAccount(Account{});
        Game byFacebook;
        byFacebook.p1.uid = creator;
        // The leading 0 is the uid of an opponent without an account; here only the Facebook id
        // identifies the player.
        byFacebook.p2 = {0, "", "fb-9", "", "", "", 3, 0};
        tx.insertGame(byFacebook);
        Game byName = byFacebook;
        byName.p2 = {0, "Dave", "", "", "", "", 3, 0};
        tx.insertGame(byName);
    });
    store.transact([](StoreTransaction& tx) {
        EXPECT_TRUE(tx.hasPendingGames("fb-9", ""));
        EXPECT_TRUE(tx.hasPendingGames("", "dAVE"));
        EXPECT_FALSE(tx.hasPendingGames("fb-1", "carol"));
        EXPECT_FALSE(tx.hasPendingGames("", "")) << "empty texts match nothing";
        const auto dave = tx.insertAccount(Account{});
        // One call claims both games, the first by id and the second by name despite the different
        // case.
        tx.attachPendingGames(dave, "fb-9", "dave");
        EXPECT_FALSE(tx.hasPendingGames("fb-9", "dave"));
    });
}

}  // namespace
}  // namespace veltrino::server
