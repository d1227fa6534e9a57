#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "server/store/SqliteStore.h"
#include "server/store/StoreError.h"
#include "temp_database.h"

namespace veltrino::server {
namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SqliteMigrationTest, AnOlderFileIsUpgradedAndKeepsItsData) {
    testing::TempDatabase db;
    const auto all = sqliteMigrations();
    ASSERT_GT(all.size(), 1U);
    std::int64_t uid = 0;
    {
        SqliteStore oldRelease(db.path(), all.first(1));
        Account account;
        account.username = "early";
        uid = inTransaction(oldRelease, [&](StoreTransaction& tx) { return tx.insertAccount(account); });
    }

    SqliteStore current(db.path());
    current.transact([&](StoreTransaction& tx) {
        EXPECT_EQ(tx.accountByUid(uid)->username, "early");
        Game game;
        game.p1.uid = uid;
        game.lastTurnById = uid;
        const auto id = tx.insertGame(game);  // tables of the later steps exist now
        tx.enqueueOpenGame(id, uid);
        tx.storeReply("k", "r");
    });
}

TEST(SqliteMigrationTest, ReopeningAnUpToDateFileRunsNoStepAgain) {
    testing::TempDatabase db;
    { SqliteStore first(db.path()); }
    // Every step creates tables, so running one twice would fail the open.
    EXPECT_NO_THROW(SqliteStore second(db.path()));
}

TEST(SqliteMigrationTest, ANewerFileIsRefusedByAnOlderProgramAndKeepsItsData) {
    testing::TempDatabase db;
    std::int64_t uid = 0;
    {
        SqliteStore current(db.path());
        uid = inTransaction(current, [](StoreTransaction& tx) { return tx.insertAccount(Account{}); });
    }
    EXPECT_THROW(SqliteStore olderRelease(db.path(), sqliteMigrations().first(1)), StoreError);

    SqliteStore current(db.path());
    current.transact([&](StoreTransaction& tx) { EXPECT_TRUE(tx.accountByUid(uid)); });
}

TEST(SqliteMigrationTest, AFileThatIsNoDatabaseIsRefusedAndLeftUntouched) {
    testing::TempDatabase db;
    std::ofstream(db.path(), std::ios::binary) << std::string(4096, 'x') << "not a database";
    const std::string before = fileBytes(db.path());

    EXPECT_THROW(SqliteStore store(db.path()), StoreError);
    EXPECT_EQ(fileBytes(db.path()), before);
}

TEST(SqliteMigrationTest, AnUnreachablePathIsAClearError) {
    try {
        SqliteStore store("/nonexistent-folder/veltrino.db");
        FAIL() << "opened a file in a folder that does not exist";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent-folder/veltrino.db"), std::string::npos);
    }
}

}  // namespace
}  // namespace veltrino::server
