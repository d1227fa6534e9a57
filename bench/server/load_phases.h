#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/server/latency_summary.h"
#include "tests/server/integration/live_service.h"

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

}  // namespace veltrino::server::bench
