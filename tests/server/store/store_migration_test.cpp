/*
 * Exercises the migration steps that run when a store opens, on both store kinds. The fixture
 * holds just a backend, because each test decides with which steps and how often its data is
 * opened: a shortened list plays an older program, a changed list reveals a step that runs again.
 * Accounts serve as the evidence that data was kept or that a step ran.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "server/store/StoreError.h"
#include "store_backends.h"

namespace veltrino::server {
namespace {

class StoreMigrationTest : public ::testing::TestWithParam<std::string> {
protected:
    std::unique_ptr<testing::StoreBackend> backend;

    void SetUp() override {
        std::string why;
        backend = testing::makeBackend(GetParam(), why);
        if (!backend) GTEST_SKIP() << why;
    }
};

TEST_P(StoreMigrationTest, AnOlderDatabaseIsUpgradedAndKeepsItsData) {
    const auto all = backend->migrations();
    // With a single step there would be no older version to upgrade from.
    ASSERT_GT(all.size(), 1U);
    std::int64_t uid = 0;
    {
        // Creates the data with the first step alone. The block closes this store before the full
        // list is opened on it.
        const auto oldRelease = backend->open(all.first(1));
        Account account;
        account.username = "early";
        uid = inTransaction(*oldRelease, [&](StoreTransaction& tx) { return tx.insertAccount(account); });
    }

    const auto current = backend->open();
    current->transact([&](StoreTransaction& tx) {
        EXPECT_EQ(tx.accountByUid(uid)->username, "early");
        Game game;
        game.p1.uid = uid;
        game.lastTurnById = uid;
        const auto id = tx.insertGame(game);  // tables of the later steps exist now
        tx.enqueueOpenGame(id, uid);
        tx.storeReply("k", "r");
    });
}

TEST_P(StoreMigrationTest, ReopeningAnUpToDateDatabaseRunsNoStepAgain) {
    backend->open();
    // The same versions, each leaving an account behind if it runs.
    constexpr std::string_view kLeavesAnAccount =
        "INSERT INTO accounts (username, email, password_hash, name, firstname, icon, android_push_ids, "
        "ios_push_ids, saw_coin_special) VALUES ('a step ran again', '', '', '', '', '', '', '', FALSE)";
    std::vector<Migration> marking;
    for (const Migration& step : backend->migrations())
        marking.push_back(Migration{step.version, kLeavesAnAccount});
    const auto reopened = backend->open(marking);
    // No test code added an account, so the first uid is still free unless one of the marking
    // steps ran and took it.
    reopened->transact([](StoreTransaction& tx) { EXPECT_FALSE(tx.accountByUid(1)); });
}

TEST_P(StoreMigrationTest, SeveralStoresOpeningAFreshDatabaseAtOnceRunEachStepOnce) {
    std::vector<std::thread> openers;
    std::atomic<int> failed{0};
    for (int i = 0; i < 6; ++i) {
        openers.emplace_back([&] {
            try {
                // The returned store is dropped at once, since the race under test is over when
                // open() returns.
                backend->open();
            } catch (const StoreError& error) {
                // Caught inside the thread, because an exception that leaves a std::thread ends
                // the whole process.
                ADD_FAILURE() << error.what();
                ++failed;
            }
        });
    }
    for (auto& opener : openers) opener.join();
    EXPECT_EQ(failed.load(), 0);
    const auto store = backend->open();
    EXPECT_GT(inTransaction(*store, [](StoreTransaction& tx) { return tx.insertAccount(Account{}); }), 0);
}

TEST_P(StoreMigrationTest, ANewerDatabaseIsRefusedByAnOlderProgramAndKeepsItsData) {
    std::int64_t uid = 0;
    {
        const auto current = backend->open();
        uid = inTransaction(*current, [](StoreTransaction& tx) { return tx.insertAccount(Account{}); });
    }
    try {
        // The first step alone stands for a program whose newest known version is below the one
        // already recorded in the data.
        backend->open(backend->migrations().first(1));
        FAIL() << "an older program opened a newer database";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("newer than this program"), std::string::npos)
            << error.what();
    }

    const auto current = backend->open();
    current->transact([&](StoreTransaction& tx) { EXPECT_TRUE(tx.accountByUid(uid)); });
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreMigrationTest, testing::kStoreKinds, testing::storeKindName);

}  // namespace
}  // namespace veltrino::server
