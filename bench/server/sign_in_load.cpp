// Sign-ins under attack, against a veltrino-server of our own on 127.0.0.1: while many connections
// send wrong passwords, or sign in against a Graph service that never answers, one unrelated player
// keeps writing and checking in. Prints that player's latencies and the attackers' times; asserts
// nothing. `--server PATH` runs another build of the service (an older one, for a before/after).
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/server/latency_summary.h"
#include "protocol/amf/Reading.h"
#include "tests/support/TempFolder.h"
#include "tests/support/live/GatewayClient.h"
#include "tests/support/live/ServerProcess.h"

namespace {

using namespace veltrino::server;
using Clock = std::chrono::steady_clock;

// A Graph service that accepts connections and never answers, on a free loopback port; the
// connections are held until it goes.
class SilentListener {
public:
    // Binding with the port left at zero lets the kernel choose a free one, which getsockname then
    // writes back into address. Nothing ever calls accept: the kernel completes the connections by
    // itself and keeps them in the listen queue, so a caller connects, sends its request and then
    // waits for a reply that never comes.
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(fd_, 1024) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error(std::string("cannot listen: ") + std::strerror(errno));
        }
        // The kernel reports the port in network byte order, while baseUrl needs the host's
        // number.
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    [[nodiscard]] std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// An account with a connection of its own. The client is held by unique_ptr, so a Signed can be
// moved but not copied.
struct Signed {
    std::unique_ptr<testing::GatewayClient> client;
    std::int64_t uid = 0;
};

Signed signUp(const std::string& base, const std::string& name) {
    Signed player{std::make_unique<testing::GatewayClient>(base), 0};
    const auto reply =
        player.client->result("createUserAccount", {name, name + "@example.org", "the-password"});
    player.uid = veltrino::amf::readId(reply[0]).value_or(0);
    if (player.uid == 0) throw std::runtime_error("sign-up of " + name + " refused");
    return player;
}

// The unrelated player: a write, then the check-in it makes the service build again (so the check-in
// needs a worker), until the attack ends.
struct Bystander {
    bench::LatencySummary writes;
    bench::LatencySummary checkIns;
};

// Runs on its own thread. The flag is looked at only between rounds, so a round already begun is
// finished and counted. The 120 seconds bound the samples when the attackers take longer than
// that.
Bystander watch(Signed& player, const std::atomic<bool>& attacking) {
    std::vector<std::chrono::nanoseconds> writes;
    std::vector<std::chrono::nanoseconds> checkIns;
    const auto start = Clock::now();
    int round = 0;
    while (attacking.load() && Clock::now() - start < std::chrono::seconds(120)) {
        auto at = Clock::now();
        // The count runs 1, 2, up to 8, then 0 in the ninth round, so two writes in a row never
        // carry the same value.
        player.client->result("submitCoinRegenStartDate",
                              {player.uid, "Tue Mar 05 14:07:09 GMT+0100 2024", ++round % 9});
        writes.push_back(Clock::now() - at);
        at = Clock::now();
        player.client->result("checkIn", {player.uid, ""});
        checkIns.push_back(Clock::now() - at);
        // The pause lies outside both timings but inside the wall time taken below.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto wall = Clock::now() - start;
    return {bench::summarise(writes, wall), bench::summarise(checkIns, wall)};
}

// Runs the attackers, each on its own connection, while the bystander plays; prints both.
template <class Attack>
void phase(const std::string& name, int attackers, Signed& bystander, Attack attack) {
    std::atomic<bool> attacking{true};
    Bystander seen;
    // The watcher assigns seen once, as watch returns, and phase reads it only after joining the
    // thread, so it needs no lock.
    std::thread watcher([&] { seen = watch(bystander, attacking); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the bystander's first calls unhindered
    // Sized before any thread starts: each attacker writes only its own slot and the vector never
    // reallocates under them.
    std::vector<std::chrono::nanoseconds> times(static_cast<std::size_t>(attackers));
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < attackers; ++i) {
        // The index is captured by value because the loop goes on changing it. The references stay
        // valid since every thread is joined before phase returns.
        threads.emplace_back([&, i] {
            // One sample spans everything an attacker does, including making its client: 20 logins
            // in the first phase, a single sign-in in the second.
            const auto at = Clock::now();
            attack(i);
            times[static_cast<std::size_t>(i)] = Clock::now() - at;
        });
    }
    // The attackers are joined before the flag is cleared, so the bystander is measured until the
    // last of them is done. Clearing it first would leave the slowest attackers without a witness.
    for (auto& thread : threads) thread.join();
    const auto wall = Clock::now() - start;
    attacking = false;
    watcher.join();
    std::cout << name << '\n'
              << "  attackers: " << bench::format("each attacker's calls", bench::summarise(times, wall))
              << '\n'
              << "  bystander: " << bench::format("write", seen.writes) << '\n'
              << "  bystander: " << bench::format("check-in", seen.checkIns) << '\n'
              << "  slowest unrelated check-in: " << seen.checkIns.maxMs << " ms" << std::endl;
}

// The first match wins. The loop stops one short of argc so that a value always follows the name;
// a name given as the last argument yields an empty string, as does one that is absent.
std::string option(int argc, char** argv, const std::string& name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) return argv[i + 1];
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = option(argc, argv, "--server");
    // Without --server the constructor that takes no path is used.
    const auto start = [&binary](std::vector<std::string> arguments) {
        return binary.empty() ? std::make_unique<testing::ServerProcess>(std::move(arguments))
                              : std::make_unique<testing::ServerProcess>(binary, std::move(arguments));
    };
    try {
        constexpr int kConnections = 32;
        constexpr int kWrongLogins = 20;
        {
            // Locals go in reverse order, so the server is destroyed before the folder that holds
            // its database.
            const veltrino::support::TempFolder folder;
            const auto server = start({"--db", testing::sqliteIn(folder.path())});
            Signed bystander = signUp(server->baseUrl(), "bystander");
            std::vector<std::string> victims;
            for (int i = 0; i < kConnections; ++i) {
                victims.push_back("victim" + std::to_string(i) + "@example.org");
                // The returned player is dropped at once together with its client; the attackers
                // only need the account to exist and connect by themselves.
                signUp(server->baseUrl(), "victim" + std::to_string(i));
            }
            // The same work for a known and an unknown address (a timing oracle otherwise).
            testing::GatewayClient probe(server->baseUrl());
            // The first address was signed up above, the second never was.
            for (const char* email : {"victim0@example.org", "nobody@example.org"}) {
                std::vector<std::chrono::nanoseconds> times;
                for (int i = 0; i < 3; ++i) {
                    const auto at = Clock::now();
                    probe.result("loginWithEmailFunction", {email, "wrong"});
                    times.push_back(Clock::now() - at);
                }
                std::cout << "wrong password for " << email << ": median of 3 "
                          << bench::summarise(times, std::chrono::seconds(1)).p50Ms << " ms\n";
            }
            phase(std::to_string(kConnections) + " connections x " + std::to_string(kWrongLogins) +
                      " wrong logins, each for its own account",
                  kConnections, bystander, [&](int i) {
                      // The client is made inside the callback, hence on the attacker's own
                      // thread, and serves all its guesses. Attacker 5 tries guess0 to guess19 on
                      // victim5 alone; the 32 together make 640 attempts.
                      testing::GatewayClient attacker(server->baseUrl());
                      for (int n = 0; n < kWrongLogins; ++n)
                          attacker.result("loginWithEmailFunction", {victims[static_cast<std::size_t>(i)],
                                                                     "guess" + std::to_string(n)});
                  });
        }
        {
            constexpr int kSignIns = 100;
            // Declared before the server and so destroyed after it: the Graph address stays open
            // for as long as the server may call it.
            const SilentListener graph;
            const veltrino::support::TempFolder folder;
            const auto server =
                start({"--db", testing::sqliteIn(folder.path()), "--graph-base", graph.baseUrl()});
            Signed bystander = signUp(server->baseUrl(), "bystander");
            phase(std::to_string(kSignIns) + " Facebook sign-ins against a Graph service that never answers",
                  kSignIns, bystander, [&](int i) {
                      testing::GatewayClient device(server->baseUrl());
                      // Token and id differ for each device, so no two sign-ins are for the same
                      // identity: device 7 sends token-7 and 100007.
                      device.facebookToken = "token-" + std::to_string(i);
                      device.call("createOrUpdateUserAccount",
                                  {"", "", std::to_string(100000 + i), "Name", "First", ""});
                  });
        }
    } catch (const std::exception& e) {
        std::cerr << "sign-in load run failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
