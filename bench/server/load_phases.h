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

// One account per client thread with 50 games against a guest; the newest one is the game the
// turn phase plays.
struct Pair {
    testing::Player host;
    testing::Player guest;
    std::int64_t gameId = 0;
};
std::vector<Pair> preparePairs(testing::LiveService& service, const LoadOptions& options);

// The checkIn request exactly as the client sends it, with the session in the packet's header.
std::string checkInRequest(const testing::Player& player);

// Each thread's host checks in, again and again.
LatencySummary checkInPhase(std::vector<Pair>& pairs, const LoadOptions& options);
// Each thread's game goes on turn by turn, the guest and the host taking turns by the game's rules.
LatencySummary turnPhase(std::vector<Pair>& pairs, const LoadOptions& options);

}  // namespace veltrino::server::bench
