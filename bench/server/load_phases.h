#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/server/latency_summary.h"
#include "tests/support/live/LiveService.h"

namespace veltrino::server::bench {

struct LoadOptions {
    int threads = 4;
    int requestsPerThread = 250;
};

// --threads N and --requests N from the command line, within sane bounds.
LoadOptions loadOptionsFrom(int argc, char** argv);

// One account per client thread with 50 games against a guest, each game started by the host.
struct Pair {
    testing::Player host;
    testing::Player guest;
    std::vector<std::int64_t> gameIds;  // newest first
    std::size_t played = 0;             // games of gameIds a turn phase has had
};

// Turns a game lasts when it is played about as long as players can still replay it: into the last
// stage, up to 32 beats.
constexpr int kTurnsOfAPlayedGame = 34;

std::vector<Pair> preparePairs(testing::LiveService& service, const LoadOptions& options);

// The checkIn request exactly as the client sends it, with the session in the packet's header.
std::string checkInRequest(const testing::Player& player);

// Each thread's host checks in, again and again.
LatencySummary checkInPhase(std::vector<Pair>& pairs, const LoadOptions& options);
// The beats of a game's sequence after that many turns played by the rules.
int beatsAfter(int turns);
// The turns of the longest game the service keeps: its last stage held to the most beats stored.
int turnsOfTheLongestGame();

// Each thread plays its pair's next games, turn by turn, the guest and the host taking turns by the
// game's rules, turnsPerGame turns each (the last game for as long as the phase lasts).
LatencySummary turnPhase(std::vector<Pair>& pairs, const LoadOptions& options,
                         int turnsPerGame = kTurnsOfAPlayedGame);

// Check-ins as in checkInPhase, each host on a device of its own, while the pairs' turns land on
// the hosts' games at about turnsPerSecond in all (a turn phase paced), until the check-ins end.
struct MixedFigures {
    LatencySummary checkIns;
    LatencySummary turns;
};
MixedFigures mixedPhase(std::vector<Pair>& pairs, const LoadOptions& options, double turnsPerSecond);

// The operator's figure: how many players the service carries with p99 under 50 ms, each player
// opening the game (a check-in) and playing a turn every 30 s. The rate is raised step by step,
// each step paced for about 5 s, until the p99 passes the bound or the service falls behind.
// On a shared machine a core of one's own is rare, so beside the bound the service's CPU per
// request is kept (serviceCpu answers its CPU seconds so far): a core's worth of it is the players
// a core carries when the core is the service's alone.
struct OperatorFigure {
    double players = 0;
    LatencySummary at;  // the last step within the bound
    double cpuSeconds = 0;
    double requests = 0;
    [[nodiscard]] double playersByCpu() const { return cpuSeconds > 0 ? 15 * requests / cpuSeconds : 0; }
};
OperatorFigure playersPerCore(std::vector<Pair>& pairs, const LoadOptions& options,
                              const std::function<double()>& serviceCpu);

}  // namespace veltrino::server::bench
