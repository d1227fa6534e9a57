// Load run: several client threads against a veltrino-server of our own on 127.0.0.1, bounded in
// requests and in time. Prints requests per second and latency percentiles; asserts nothing.
#include <algorithm>
#include <iostream>

#include "bench/server/disk_sync.h"
#include "bench/server/load_phases.h"

int main(int argc, char** argv) {
    using namespace veltrino::server;
    const bench::LoadOptions options = bench::loadOptionsFrom(argc, argv);
    try {
        testing::LiveService service;
        std::vector<bench::Pair> pairs = bench::preparePairs(service, options);
        std::cout << "veltrino-server load, " << options.threads << " client threads, up to "
                  << options.requestsPerThread << " requests each\n";
        const auto checkIns = bench::checkInPhase(pairs, options);
        std::cout << bench::format("checkIn (50 games)", checkIns) << '\n';
        std::cout << bench::diskSyncLine() << std::endl;
        // Games as long as the service keeps them, their sequences growing by four beats a turn once
        // in the last stage: the cost of checking and storing long sequences.
        const int longTurns = std::min(options.requestsPerThread, bench::turnsOfTheLongestGame());
        const auto long_ = bench::turnPhase(pairs, options, longTurns);
        const int longest =
            bench::beatsAfter(std::min(longTurns, static_cast<int>(long_.requests) / options.threads));
        const auto turns = bench::turnPhase(pairs, options);
        std::cout << bench::format("updateGame", turns) << "  (games of 1 to "
                  << bench::beatsAfter(bench::kTurnsOfAPlayedGame) << " beats)\n";
        std::cout << bench::format("updateGame, long games", long_) << "  (1 to " << longest << " beats)\n";
        std::cout << "ratio checkIn/updateGame throughput: "
                  << checkIns.perSecond() / std::max(1.0, turns.perSecond()) << '\n';
    } catch (const std::exception& e) {
        std::cerr << "load run failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
