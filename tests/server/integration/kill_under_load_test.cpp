/*
 * Plays four games at once, one thread per game, while the main thread kills and restarts service
 * processes as the count of acknowledged turns rises. A device thread builds a turn, hands it to
 * sendUntilAnswered and adds to that count once a process has accepted it. The fixture's running
 * flags, kept under a mutex, tell the devices which process can be addressed. When the threads are
 * joined, the stored games are compared with a progress replayed locally, so a lost or doubled
 * turn shows in the stage or the beats.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "protocol/amf/Reading.h"
#include "protocol/amf/Remoting.h"
#include "tests/server/store/store_backends.h"
#include "tests/support/PostgresSchema.h"
#include "tests/support/live/LiveService.h"

namespace veltrino::server::testing {
namespace {

using amf::readId;
using amf::Value;

constexpr int kGames = 4;
// With four games this makes 96 turns, the number the kill points are worked out from.
constexpr int kTurnsPerGame = 24;
constexpr int kKillRounds = 3;
// Counted anew for each turn, so it has to cover the time a killed process needs to come back.
constexpr auto kRetryFor = std::chrono::seconds(60);

// Turns go on while service processes are killed with SIGKILL: one process on a SQLite file,
// restarted after each kill, or two on one PostgreSQL database, the survivor serving meanwhile.
// Every device resends its unanswered turn until it is answered, as the game's client does.
class KillUnderLoad : public ::testing::TestWithParam<std::string> {
protected:
    // Declared before the services so that it is destroyed after them: the schema outlives the
    // processes that use it.
    std::optional<PostgresSchema> schema;
    std::vector<std::unique_ptr<LiveService>> services;
    // Guards running, and with it the reading of a service's address while another thread may be
    // taking that service down or bringing it up.
    std::mutex mutex;
    // One flag per entry of services, at the same index; a false flag keeps liveUrl from reading
    // the address of a service that is being restarted.
    std::vector<bool> running;
    std::atomic<int> resent{0};          // calls that found no process and went again
    std::atomic<bool> abandoned{false};  // the test failed: devices stop sending

    void SetUp() override {
        if (GetParam() == "postgresql") {
            std::string why;
            // The skip leaves SetUp with services still empty, and googletest then does not run
            // the test body, which divides by their number.
            if (!PostgresSchema::available(why)) GTEST_SKIP() << why;
            schema.emplace();
            for (int i = 0; i < 2; ++i)
                services.push_back(std::make_unique<LiveService>(OnDatabase{schema->uri()}));
        } else {
            services.push_back(std::make_unique<LiveService>());
        }
        // Comes after both branches, since the number of flags follows from the number of services
        // started.
        running.assign(services.size(), true);
    }

    // A process that is up, preferring the given one; empty while none is.
    std::string liveUrl(std::size_t preferred) {
        const std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < services.size(); ++i) {
            // Wraps around from the preferred index: with preferred 3 and two services the order
            // is 1, then 0. A game number can therefore be passed in as it is.
            const std::size_t at = (preferred + i) % services.size();
            if (running[at]) return services[at]->baseUrl();
        }
        return {};
    }

    // The flag goes down before the signal, so a device that asks in between is not sent to a
    // process about to die. The lock is released before the kill, which leaves the devices free to
    // look for another process meanwhile.
    void kill(std::size_t at) {
        {
            const std::lock_guard lock(mutex);
            running[at] = false;
        }
        services[at]->kill();
    }

    // The reverse order of kill: the process is started first, without the lock, and is offered to
    // devices once start has returned. If start throws, the flag stays false.
    void restart(std::size_t at) {
        services[at]->start();
        const std::lock_guard lock(mutex);
        running[at] = true;
    }

    // Sends until some process answers; false when the answer is a fault (a lost or doubled turn
    // shows up as "not your turn").
    bool sendUntilAnswered(Player& player, std::size_t preferred, const std::vector<Value>& args,
                           std::string& fault) {
        const auto giveUp = std::chrono::steady_clock::now() + kRetryFor;
        while (std::chrono::steady_clock::now() < giveUp && !abandoned) {
            try {
                // The same arguments go out on each pass. A process may have stored the turn and
                // died before answering, so the repeat has to be recognised as one.
                const amf::Message reply = player.client->call("updateGame2", args);
                const auto route = amf::replyRoute(reply.target);
                // A reply that is no fault ends the loop whether its body is true or false; it is
                // not sent again.
                if (route && !route->fault) return amf::truthy(reply.body);
                // A fault is an answer too and is not retried. Its description is reported, or the
                // reply's target when there is no text.
                fault = reply.body["description"].isString() ? reply.body["description"].asString()
                                                             : reply.target;
                return false;
            } catch (const std::runtime_error&) {
                // A call that throws counts as unanswered. The short pause keeps the thread from
                // spinning while no process is up, and the address is looked up afresh because a
                // restarted process may listen elsewhere. With no process up the old address is
                // kept and tried again.
                ++resent;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (const std::string url = liveUrl(preferred); !url.empty()) player.moveTo(url);
            }
        }
        fault = "no process answered";
        return false;
    }
};

TEST_P(KillUnderLoad, NoAcknowledgedTurnIsLostAndRetriesAreAnsweredAsRetries) {
    struct Table {
        Player p1;
        Player p2;
        std::int64_t id = 0;
    };
    std::vector<Table> tables;
    for (int g = 0; g < kGames; ++g) {
        // Games are spread over the processes: with two of them, games 0 and 2 start on the first
        // and games 1 and 3 on the second.
        LiveService& home = *services[g % services.size()];
        Table table{home.signUp("p1g" + std::to_string(g)), home.signUp("p2g" + std::to_string(g)), 0};
        ASSERT_TRUE(amf::truthy(table.p1.result(
            "createNewGame2", newGameArguments(table.p1, table.p2.username, "", beatsOf(1)))));
        // The creating call is checked just for success, so the id is taken from the creator's
        // next check-in.
        table.id = newestGameWith(table.p1.checkIn(), table.p2.uid);
        tables.push_back(std::move(table));
    }

    std::atomic<int> acknowledged{0};
    std::mutex faultMutex;
    std::vector<std::string> faults;
    std::vector<std::thread> devices;
    for (std::size_t g = 0; g < tables.size(); ++g) {
        // The game number is captured by value because the loop goes on changing it. The tables
        // are captured by reference, which holds because the vector no longer grows and the
        // threads are joined before it goes away.
        devices.emplace_back([&, g] {
            Table& table = tables[g];
            TurnProgress progress;
            for (int n = 1; n <= kTurnsPerGame; ++n) {
                progress.next();
                // The creator's opponent moves first: turn 1 is by p2, turn 2 by p1, and so on to
                // turn 24 by p1.
                const bool byP1 = n % 2 == 0;
                Player& by = byP1 ? table.p1 : table.p2;
                const Player& other = byP1 ? table.p2 : table.p1;
                const int seen = progress.stage;
                // Built once per turn and const, so a resend is identical to the first attempt. Of
                // the two values before the last, the mover's own carries the stage and the other
                // is 0.
                const std::vector<Value> turn{table.id,
                                              by.uid,
                                              by.username,
                                              other.uid,
                                              3,
                                              3,
                                              progress.stage,
                                              progress.beats,
                                              beatsOf(progress.beats),
                                              byP1 ? seen : 0,
                                              byP1 ? 0 : seen,
                                              false};
                std::string fault;
                if (!sendUntilAnswered(by, g, turn, fault)) {
                    const std::lock_guard lock(faultMutex);
                    faults.push_back("game " + std::to_string(g) + " turn " + std::to_string(n) + ": " +
                                     fault);
                    // The game ends at its first fault, as later turns would build on one that was
                    // not accepted.
                    return;
                }
                ++acknowledged;
            }
        });
    }

    const int total = kGames * kTurnsPerGame;
    for (int round = 0; round < kKillRounds; ++round) {
        // Spreads the kills evenly inside the run: with 96 turns and three rounds they come at 24,
        // 48 and 72 acknowledged turns, which leaves turns to play after the last restart.
        const int killAt = (round + 1) * total / (kKillRounds + 1);
        while (acknowledged.load() < killAt && faults.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Takes the processes in turn: 0, 1, 0 with two of them, and 0 each time with one.
        const std::size_t victim = static_cast<std::size_t>(round) % services.size();
        kill(victim);
        // With a second process the devices move over while this one is down.
        if (services.size() > 1) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        try {
            restart(victim);
        } catch (const std::exception& error) {
            // Without this the devices would go on retrying up to their time limit. They must be
            // joined before FAIL returns, because destroying a joinable std::thread ends the
            // program.
            abandoned = true;
            for (auto& device : devices) device.join();
            FAIL() << "round " << round << ": " << error.what();
        }
    }
    for (auto& device : devices) device.join();

    // The message is evaluated just when the check fails, so front is not called on an empty
    // vector. After the joins no thread writes to the list any more.
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(acknowledged.load(), total);
    EXPECT_GT(resent.load(), 0) << "the kills hit no call in flight, so nothing was tried";
    // Replays the same number of steps without a server, which gives the stage and beats a game
    // must have if each turn counted once.
    TurnProgress end;
    for (int n = 1; n <= kTurnsPerGame; ++n) end.next();
    for (Table& table : tables) {
        // The player may still hold the address of a process that was killed later, so it is
        // pointed at one that is up now.
        table.p1.moveTo(liveUrl(0));
        const Value game = gameIn(table.p1.checkIn(), table.id);
        EXPECT_EQ(readId(game["gameStage"]), end.stage) << "game " << table.id;
        EXPECT_EQ(readId(game["currentMaxBeats"]), end.beats) << "game " << table.id;
        EXPECT_EQ(game["beatsData"], beatsOf(end.beats)) << "game " << table.id;
    }

    if (GetParam() == "sqlite") {
        // The processes have to end before the test opens the database file itself.
        for (auto& service : services) EXPECT_EQ(service->stop(), 0) << "a clean stop after the kills";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(services[0]->sqliteFile().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        // The text belongs to the statement, so it is compared before the statement is finalized.
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, KillUnderLoad, kStoreKinds, storeKindName);

}  // namespace
}  // namespace veltrino::server::testing
