/*
 * Drives a live service with one client thread per pair of players and times each request. Every
 * phase goes through runPhase, where thread t works on entry t alone, so the pairs need no lock
 * but must number at least options.threads. preparePairs has to come first, because turn phases
 * use up the games it creates; Pair::played carries over from one phase to the next, so an earlier
 * phase leaves fewer games for a later one.
 */
#include "bench/server/load_phases.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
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

// This is the stock the turn phases draw on: at 34 turns a game, 50 games last a pair 1700 turns.
constexpr int kGamesPerAccount = 50;
constexpr auto kPhaseLimit = std::chrono::seconds(30);

// Runs body(thread, i) for every request of every thread until done, out of time or stopped; with
// a pause, each thread's requests start that far apart.
template <class Body>
LatencySummary runPhase(const LoadOptions& options, Body body, const std::atomic<bool>* stop = nullptr,
                        std::chrono::nanoseconds pause = {}) {
    // Each thread appends to its own vector, so recording a latency takes no lock; the vectors are
    // merged once all threads have joined.
    std::vector<std::vector<std::chrono::nanoseconds>> perThread(options.threads);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    threads.reserve(options.threads);
    for (int t = 0; t < options.threads; ++t) {
        threads.emplace_back([&, t] {
            auto next = Clock::now();
            // The time limit is tested before a request starts and never interrupts one, so a
            // phase can overrun it by a pause and a request.
            for (int i = 0; i < options.requestsPerThread && Clock::now() - start < kPhaseLimit; ++i) {
                if (stop != nullptr && stop->load()) break;
                if (pause.count() > 0) {
                    std::this_thread::sleep_until(next);
                    // The next start is counted from the planned one, not from the actual one, so
                    // a thread that fell behind sends without sleeping until it has caught up. The
                    // sleep lies outside the timed span.
                    next += pause;
                }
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
    // Arguments are read as name and value pairs; a last name without a value and unknown names
    // are ignored. Text that is no number reads as 0 and is raised to 1, while --threads 100
    // becomes 64.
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
        // Walks the list from its end, so gameIds holds the reverse of the order the service
        // answered in. The test comes before the decrement, which keeps the unsigned index from
        // wrapping on an empty list.
        for (std::size_t g = games.size(); g-- > 0;) pair.gameIds.push_back(*amf::readId(games[g]["id"]));
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

// The player must already have a session, as it is dereferenced unchecked.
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
    // The sum is tested before each turn, so counting ends at the first turn whose beats plus
    // stage would exceed the limit.
    for (; game.beats + game.stage <= limits::kBeatsAtLastStage; ++turns) game.next();
    return turns;
}

namespace {

// A turn phase; runs until done, out of time or stopped, each thread's requests pause apart. With
// check-ins, the player about to move checks in before each turn, as a game does on opening.
LatencySummary turns(std::vector<Pair>& pairs, const LoadOptions& options, int turnsPerGame,
                     const std::atomic<bool>* stop, std::chrono::nanoseconds pause,
                     bool withCheckIns = false) {
    // An odd count would hand the last turn of a game and the first of the next to one player.
    turnsPerGame += turnsPerGame % 2;
    std::vector<testing::TurnProgress> progress(pairs.size());
    std::vector<std::int64_t> playing(pairs.size(), 0);
    const auto body = [&](int t, int step) {
        Pair& pair = pairs[t];
        // With check-ins, two steps make one turn: steps 6 and 7 both give i = 3, a check-in by
        // the host and then the host's move.
        const int i = withCheckIns ? step / 2 : step;
        if (withCheckIns && step % 2 == 0) {
            (i % 2 == 0 ? pair.guest : pair.host).checkIn();
            return;
        }
        testing::TurnProgress& game = progress[t];
        if (i % turnsPerGame == 0) {
            // Out of games, a long run goes on with check-ins.
            playing[t] = pair.played < pair.gameIds.size() ? pair.gameIds[pair.played++] : 0;
            // The progress starts over with each new game, since the stage and beats sent below
            // must belong to that game.
            game = {};
        }
        // Zero marks a pair without games left; these check-ins still count as requests in the
        // phase's summary.
        if (playing[t] == 0) {
            pair.host.checkIn();
            return;
        }
        // Advances before sending, because the request carries the stage and the whole sequence as
        // they stand after this turn.
        game.next();
        // The guest moves first in every game.
        Player& submitter = i % 2 == 0 ? pair.guest : pair.host;
        Player& opponent = i % 2 == 0 ? pair.host : pair.guest;
        submitter.result("updateGame2", {playing[t], submitter.uid, submitter.username, opponent.uid, 3, 3,
                                         game.stage, game.beats, testing::beatsOf(game.beats), 0, 0, false});
    };
    return runPhase(options, body, stop, pause);
}

}  // namespace

// Each call begins with fresh games and does not resume one left unfinished. With the defaults,
// 250 requests at 34 turns a game take eight games per pair, the last one stopping after 12 turns.
LatencySummary turnPhase(std::vector<Pair>& pairs, const LoadOptions& options, int turnsPerGame) {
    return turns(pairs, options, turnsPerGame, nullptr, {});
}

OperatorFigure playersPerCore(std::vector<Pair>& pairs, const LoadOptions& options,
                              const std::function<double()>& serviceCpu) {
    constexpr double kBoundMs = 50;
    constexpr double kSecondsPerStep = 5;
    // A player's two requests every 30 s.
    constexpr double kPlayersPerRequestPerSecond = 15;
    OperatorFigure figure;
    double rate = 50;
    // The rate goes 50, 75, 112.5 requests a second and so on, for at most 20 steps.
    for (int steps = 0; steps < 20; ++steps, rate *= 1.5) {
        LoadOptions step = options;
        // At 50 requests a second on 4 threads, each sends 62 requests 80 ms apart, about 5 s. The
        // minimum of 2 leaves room for one check-in and its turn.
        step.requestsPerThread = std::max(2, static_cast<int>(rate * kSecondsPerStep / options.threads));
        const auto pause = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::duration<double>(options.threads / rate));
        const double cpuBefore = serviceCpu();
        const LatencySummary run = turns(pairs, step, kTurnsOfAPlayedGame, nullptr, pause, true);
        // CPU time and requests are summed before the bound is tested, so the step that breaks it
        // counts in the CPU figure too.
        figure.cpuSeconds += serviceCpu() - cpuBefore;
        figure.requests += static_cast<double>(run.requests);
        // Behind the pace (the service cannot keep it) counts as over the bound.
        if (run.p99Ms >= kBoundMs || run.perSecond() < 0.9 * rate) break;
        // A step that holds 50 requests a second stands for 750 players. If the first step already
        // fails, players stays 0 and the summary stays empty.
        figure.players = rate * kPlayersPerRequestPerSecond;
        figure.at = run;
    }
    return figure;
}

MixedFigures mixedPhase(std::vector<Pair>& pairs, const LoadOptions& options, double turnsPerSecond) {
    // Each host checks in on a device of its own, so that its turns keep their connection.
    std::vector<Player> watchers;
    for (const Pair& pair : pairs) {
        // The watcher shares the host's account and session but has its own client, so check-in
        // threads and turn threads never use the same client object.
        Player watcher{std::make_unique<testing::GatewayClient>(pair.host.client->baseUrl()), pair.host.uid,
                       pair.host.username, pair.host.fbid};
        watcher.client->session = pair.host.client->session;
        watchers.push_back(std::move(watcher));
    }
    std::atomic<bool> checkInsOver{false};
    LoadOptions paced = options;
    paced.requestsPerThread = 1000000;  // until the check-ins are over
    // One thread plays per pair, so 4 pairs at 64 turns a second each pause 62.5 ms. Rates below 1
    // are raised to 1, which also avoids dividing by zero.
    const auto pause = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(static_cast<double>(pairs.size()) / std::max(1.0, turnsPerSecond)));
    LatencySummary landed;
    std::thread turnThreads([&] { landed = turns(pairs, paced, kTurnsOfAPlayedGame, &checkInsOver, pause); });
    const LatencySummary checkIns = runPhase(options, [&](int t, int) { watchers[t].checkIn(); });
    // Set once the check-ins are over; turn threads look at it before each request, so the join
    // may still wait for a pause and a request. landed is written by that thread and may be read
    // only after the join.
    checkInsOver = true;
    turnThreads.join();
    return {checkIns, landed};
}

}  // namespace veltrino::server::bench
