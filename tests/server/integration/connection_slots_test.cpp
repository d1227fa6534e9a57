#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/live/RawConnection.h"
#include "tests/support/live/ServerProcess.h"

namespace veltrino::server::testing {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kHealth = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";

// Sends a good request on a new connection; answers whether "200 ... ok" came back within the bound.
bool answeredWithin(int port, std::chrono::milliseconds bound) {
    const auto start = Clock::now();
    RawConnection connection(port);
    connection.send(kHealth);
    const std::string reply = connection.readUntil("ok\n");
    return reply.rfind("HTTP/1.1 200", 0) == 0 && Clock::now() - start < bound;
}

// Seconds until the server closed the connection (or gave up waiting).
double secondsUntilClosed(RawConnection& connection) {
    const auto start = Clock::now();
    connection.readUntilClosed();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// As many descriptors as this test process may have, raised to the hard limit; the server inherits it.
std::size_t openFileLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<std::size_t>(limit.rlim_cur);
}

TEST(ConnectionSlots, ARefusedConnectionGivesItsSlotBackAtOnce) {
    support::TempFolder folder;
    ServerProcess server{{"--db", sqliteIn(folder.path()), "--max-connections", "1"}};
    auto holder = std::make_unique<RawConnection>(server.port());
    RawConnection refused(server.port());
    EXPECT_EQ(refused.readUntil("\r\n").rfind("HTTP/1.1 503", 0), 0U);
    // The refused client keeps its socket open; only the holder leaves, and its slot is free again.
    holder.reset();
    bool served = false;
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        served = answeredWithin(server.port(), std::chrono::seconds(5));
        if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(served);
}

TEST(ConnectionSlots, AtTheLimitTheLongestIdleKeptAliveConnectionMakesRoom) {
    support::TempFolder folder;
    ServerProcess server{{"--db", sqliteIn(folder.path()), "--max-connections", "2"}};
    RawConnection longest(server.port());
    RawConnection newer(server.port());
    for (RawConnection* kept : {&longest, &newer}) {
        kept->send(kHealth);
        EXPECT_NE(kept->readUntil("ok\n").find("200 OK"), std::string::npos);
    }
    // Both slots hold kept-alive connections waiting for their next request: a new client is served
    // all the same, and the one that waited longest is closed for it.
    EXPECT_TRUE(answeredWithin(server.port(), std::chrono::seconds(5)));
    EXPECT_EQ(longest.readUntilClosed(), "");
    newer.send(kHealth);
    EXPECT_NE(newer.readUntil("ok\n").find("200 OK"), std::string::npos);
}

TEST(ConnectionSlots, OnlyAConnectionThatSentARequestMayStayIdleLong) {
    support::TempFolder folder;
    ServerProcess server{{"--db", sqliteIn(folder.path()), "--header-timeout", "1", "--idle-timeout", "30"}};
    RawConnection silent(server.port());
    RawConnection trickling(server.port());
    RawConnection keptAlive(server.port());
    keptAlive.send(kHealth);
    EXPECT_NE(keptAlive.readUntil("ok\n").find("200 OK"), std::string::npos);

    std::thread trickle([&trickling] {
        const std::string header = "GET /health HTTP/1.1\r\nHost: x\r\nX-Slow: abcdefghijklmnopqrstuvwxyz";
        try {
            for (char c : header) {
                trickling.send(std::string(1, c));
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        } catch (const std::exception&) {  // closed by the server, as it should be
        }
    });
    // Both are cut off by the header deadline, long before the idle timeout would.
    EXPECT_LT(secondsUntilClosed(silent), 10.0);
    EXPECT_LT(secondsUntilClosed(trickling), 10.0);
    trickle.join();

    // Idle for longer than the header deadline after a request: still served.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    keptAlive.send(kHealth);
    EXPECT_NE(keptAlive.readUntil("ok\n").find("200 OK"), std::string::npos);
}

TEST(ConnectionSlots, GoodRequestsAreAnsweredPromptlyAmongThousandsOfIdleAndSlowConnections) {
    const std::size_t wanted = 3000;
    const std::size_t limit = openFileLimit();
    // The test and the server each hold one descriptor per connection, besides their own.
    const std::size_t count = std::min(wanted, limit > 300 ? limit - 300 : 0);
    if (count < 1000) GTEST_SKIP() << "only " << limit << " open files allowed";

    support::TempFolder folder;
    // The slow ones outlive the test, so a starved request would wait far past the bound below
    // (which leaves room for a loaded two-core machine).
    ServerProcess server{{"--db", sqliteIn(folder.path()), "--header-timeout", "60"}};
    std::vector<std::unique_ptr<RawConnection>> held;
    held.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        held.push_back(std::make_unique<RawConnection>(server.port()));
        // Every third one is slow: it has begun a header it never finishes.
        if (i % 3 == 0) held.back()->send("POST /serverService/gateway.php/ HTTP/1.1\r\nHost: x\r\n");
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(answeredWithin(server.port(), std::chrono::seconds(10)));
    }
}

}  // namespace
}  // namespace veltrino::server::testing
