/*
 * Piles up units of work behind a busy SqliteStore writer and looks at what each leaves behind.
 * One thread keeps its transaction open on a promise while 24 tasks call transact. Once it is
 * released, a later transaction compares the stored sessions with what the tasks reported.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/store/sqlite/SqliteStore.h"
#include "temp_database.h"

namespace veltrino::server {
namespace {

// While one unit holds the writer, many arrive; they are committed together after it, and the
// ones that throw are undone alone.
TEST(SqliteGroupCommitTest, AFailingUnitOfABatchLeavesItsNeighboursCommitted) {
    testing::TempDatabase db;
    SqliteStore store(db.path());
    const auto uid = inTransaction(store, [](StoreTransaction& tx) { return tx.insertAccount(Account{}); });

    std::promise<void> holding;
    std::promise<void> release;
    // The callback signals from inside the transaction, so the tasks start only when the writer is
    // taken, and it then blocks until release is set.
    std::thread first([&] {
        store.transact([&](StoreTransaction& tx) {
            tx.insertSession("first", uid, 1);
            holding.set_value();
            release.get_future().wait();
        });
    });
    holding.get_future().wait();

    constexpr int kUnits = 24;
    std::vector<std::future<bool>> units;
    for (int i = 0; i < kUnits; ++i) {
        units.push_back(std::async(std::launch::async, [&store, uid, i] {
            try {
                store.transact([&](StoreTransaction& tx) {
                    tx.insertSession("unit-" + std::to_string(i), uid, 1);
                    // Thrown after the insert, so there is a row to undo: units 0, 3, 6 up to 21
                    // fail, which leaves 16 of the 24.
                    if (i % 3 == 0) throw std::runtime_error("refused");
                });
                return true;
            } catch (const std::runtime_error&) {
                return false;
            }
        }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let them queue behind the first
    release.set_value();
    first.join();

    // get() waits for its task, so the units have ended before the rows are read below.
    for (int i = 0; i < kUnits; ++i) EXPECT_EQ(units[static_cast<std::size_t>(i)].get(), i % 3 != 0) << i;
    store.transact([&](StoreTransaction& tx) {
        EXPECT_EQ(tx.storedSession("first").value_or(StoredSession{}).uid, uid);
        for (int i = 0; i < kUnits; ++i) {
            const auto found = tx.storedSession("unit-" + std::to_string(i));
            EXPECT_EQ(found.has_value(), i % 3 != 0) << i;
        }
    });
}

}  // namespace
}  // namespace veltrino::server
