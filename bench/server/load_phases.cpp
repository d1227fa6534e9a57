#include "bench/server/load_phases.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "protocol/amf/Codec.h"
#include "protocol/amf/Reading.h"
#include "protocol/amf/Remoting.h"
#include "protocol/gateway/WireNames.h"
#include "server/service/Limits.h"

namespace veltrino::server::bench {
namespace {

using Clock = std::chrono::steady_clock;
using testing::Player;

constexpr int kGamesPerAccount = 50;
constexpr auto kPhaseLimit = std::chrono::seconds(30);

// Runs body(thread, i) for every request of every thread until done or out of time.
template <class Body>
LatencySummary runPhase(const LoadOptions& options, Body body) {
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
    return summarise(std::move(all), wall);
}

}  // namespace

LoadOptions loadOptionsFrom(int argc, char** argv) {
    LoadOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (name == "--threads") options.threads = std::clamp(value, 1, 64);
        if (name == "--requests") options.requestsPerThread = std::clamp(value, 1, 100000);
    }
    return options;
}

std::vector<Pair> preparePairs(testing::LiveService& service, const LoadOptions& options) {
    std::vector<Pair> pairs;
    for (int t = 0; t < options.threads; ++t) {
        Pair pair{
            service.signUp("host" + std::to_string(t)), service.signUp("guest" + std::to_string(t)), {}};
        for (int g = 0; g < kGamesPerAccount; ++g) {
            pair.host.result("createNewGame2", testing::newGameArguments(pair.host, pair.guest.username, "",
                                                                         testing::beatsOf(1, 1.7e12 + g)));
        }
        const amf::Value games = pair.host.checkIn()[0];
        for (std::size_t g = games.size(); g-- > 0;) pair.gameIds.push_back(*amf::readId(games[g]["id"]));
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::string checkInRequest(const testing::Player& player) {
    amf::Packet request;
    request.headers.push_back({std::string(wire::kSessionHeader), false, *player.client->session});
    request.messages.push_back(amf::makeCall("checkIn", 1, {player.uid, player.fbid}));
    const auto bytes = amf::encodePacket(request);
    return {bytes.begin(), bytes.end()};
}

LatencySummary checkInPhase(std::vector<Pair>& pairs, const LoadOptions& options) {
    return runPhase(options, [&](int t, int) { pairs[t].host.checkIn(); });
}

int beatsAfter(int turns) {
    testing::TurnProgress game;
    for (int n = 0; n < turns; ++n) game.next();
    return game.beats;
}

int turnsOfTheLongestGame() {
    testing::TurnProgress game;
    int turns = 0;
    for (; game.beats + game.stage <= limits::kBeatsAtLastStage; ++turns) game.next();
    return turns;
}

LatencySummary turnPhase(std::vector<Pair>& pairs, const LoadOptions& options, int turnsPerGame) {
    // An odd count would hand the last turn of a game and the first of the next to one player.
    turnsPerGame += turnsPerGame % 2;
    std::vector<testing::TurnProgress> progress(pairs.size());
    std::vector<std::int64_t> playing(pairs.size(), 0);
    const auto summary = runPhase(options, [&](int t, int i) {
        Pair& pair = pairs[t];
        testing::TurnProgress& game = progress[t];
        if (i % turnsPerGame == 0 && pair.played < pair.gameIds.size()) {
            playing[t] = pair.gameIds[pair.played++];
            game = {};
        }
        game.next();
        // The guest moves first in every game.
        Player& submitter = i % 2 == 0 ? pair.guest : pair.host;
        Player& opponent = i % 2 == 0 ? pair.host : pair.guest;
        submitter.result("updateGame2", {playing[t], submitter.uid, submitter.username, opponent.uid, 3, 3,
                                         game.stage, game.beats, testing::beatsOf(game.beats), 0, 0, false});
    });
    return summary;
}

}  // namespace veltrino::server::bench
