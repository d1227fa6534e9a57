// Load run: several client threads against a veltrino-server of our own on 127.0.0.1, bounded in
// requests and in time. Prints requests per second and latency percentiles; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "bench/server/latency_summary.h"
#include "protocol/amf/Reading.h"
#include "tests/server/integration/live_service.h"

namespace {

using namespace veltrino::server;
using namespace veltrino::server::testing;
using Clock = std::chrono::steady_clock;

constexpr int kGamesPerAccount = 50;
constexpr auto kPhaseLimit = std::chrono::seconds(30);

struct Options {
    int threads = 4;
    int requestsPerThread = 250;
};

Options optionsFrom(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (name == "--threads") options.threads = std::clamp(value, 1, 64);
        if (name == "--requests") options.requestsPerThread = std::clamp(value, 1, 100000);
    }
    return options;
}

// Runs body(thread, i) for every request of every thread until done or out of time.
template <class Body>
bench::LatencySummary runPhase(const Options& options, Body body) {
    std::vector<std::vector<std::chrono::nanoseconds>> perThread(options.threads);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    threads.reserve(options.threads);
    for (int t = 0; t < options.threads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < options.requestsPerThread && Clock::now() - start < kPhaseLimit; ++i) {
                const auto before = Clock::now();
                body(t, i);
                perThread[t].push_back(Clock::now() - before);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const auto wall = Clock::now() - start;
    std::vector<std::chrono::nanoseconds> all;
    for (const auto& latencies : perThread) all.insert(all.end(), latencies.begin(), latencies.end());
    return bench::summarise(std::move(all), wall);
}

struct Pair {
    Player host;
    Player guest;
    std::int64_t gameId = 0;
};

// Each thread gets an account with kGamesPerAccount games against a guest; the newest one is the
// game the turn phase plays.
std::vector<Pair> prepare(LiveService& service, const Options& options) {
    std::vector<Pair> pairs;
    for (int t = 0; t < options.threads; ++t) {
        Pair pair{service.signUp("host" + std::to_string(t)), service.signUp("guest" + std::to_string(t)), 0};
        for (int g = 0; g < kGamesPerAccount; ++g) {
            pair.host.result("createNewGame2",
                             newGameArguments(pair.host, pair.guest.username, "", beatsOf(1, 1.7e12 + g)));
        }
        pair.gameId = newestGameWith(pair.host.checkIn(), pair.guest.uid);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = optionsFrom(argc, argv);
    try {
        LiveService service;
        std::vector<Pair> pairs = prepare(service, options);
        std::cout << "veltrino-server load, " << options.threads << " client threads, up to "
                  << options.requestsPerThread << " requests each\n";

        const auto checkIns = runPhase(options, [&](int t, int) { pairs[t].host.checkIn(); });
        std::cout << bench::format("checkIn (50 games)", checkIns) << '\n';

        // Turns alternate by the game's rules: the guest answers the host's opening turn, then the
        // host, and so on.
        std::vector<TurnProgress> progress(pairs.size());
        const auto turns = runPhase(options, [&](int t, int i) {
            Pair& pair = pairs[t];
            TurnProgress& game = progress[t];
            game.next();
            Player& submitter = i % 2 == 0 ? pair.guest : pair.host;
            Player& opponent = i % 2 == 0 ? pair.host : pair.guest;
            submitter.result("updateGame2", {pair.gameId, submitter.uid, submitter.username, opponent.uid, 3,
                                             3, game.stage, game.beats, beatsOf(game.beats), 0, 0, false});
        });
        std::cout << bench::format("updateGame", turns) << '\n';
        std::cout << "ratio checkIn/updateGame throughput: "
                  << checkIns.perSecond() / std::max(1.0, turns.perSecond()) << '\n';
    } catch (const std::exception& e) {
        std::cerr << "load run failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
