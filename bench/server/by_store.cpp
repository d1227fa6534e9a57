// The load run of server_load on each store the service can use, in one run: SQLite, one process on
// PostgreSQL, and two processes sharing one PostgreSQL database, the two players of each game on
// different processes. PostgreSQL is a cluster of the run's own with fsync on, as in production.
// Beside them nginx serves a static body of the checkIn reply's size, loaded by wrk with as many
// connections as there are client threads, on the same cores. Prints requests per second and
// latency percentiles, each beside its ratio to SQLite's; asserts nothing. Without PostgreSQL's
// server, nginx or wrk installed it says so and measures the rest.
#include <sched.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "bench/server/disk_sync.h"
#include "bench/server/load_phases.h"
#include "bench/server/static_baseline.h"
#include "tests/support/TempFolder.h"
#include "tests/support/live/PrivateCluster.h"

namespace {

using namespace veltrino::server;

// As many worker processes as LiveService gives the service threads.
constexpr int kServiceThreads = 4;

// The mixed loads: check-ins while turns land on the checking accounts' games at these rates.
constexpr double kFewTurns = 64;
constexpr double kManyTurns = 690;

struct Figures {
    bench::LatencySummary checkIns;
    bench::LatencySummary turns;
    bench::MixedFigures fewTurns;
    bench::MixedFigures manyTurns;
    bench::OperatorFigure players;  // on one core of the service (none for two processes)
    std::string checkInReply;       // one reply's bytes, the body the static baseline serves
};

// Every thread of the process on one core (0: as it was, on all the cores this bench may use).
void pinService(pid_t pid, bool oneCore) {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    if (oneCore) {
        int last = 0;
        for (int c = 0; c < CPU_SETSIZE; ++c) {
            if (CPU_ISSET(c, &set)) last = c;
        }
        CPU_ZERO(&set);
        CPU_SET(last, &set);
    }
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
        sched_setaffinity(std::stoi(task.path().filename().string()), sizeof set, &set);
}

Figures measure(testing::LiveService& service, const bench::LoadOptions& options, bool operatorFigure) {
    auto pairs = bench::preparePairs(service, options);
    const std::string request = bench::checkInRequest(pairs.front().host);
    std::string reply = pairs.front().host.client->postBytes({request.begin(), request.end()}).body;
    const auto checkIns = bench::checkInPhase(pairs, options);
    const auto turns = bench::turnPhase(pairs, options);
    const auto few = bench::mixedPhase(pairs, options, kFewTurns);
    const auto many = bench::mixedPhase(pairs, options, kManyTurns);
    bench::OperatorFigure players;
    if (operatorFigure) {
        auto fresh = bench::preparePairs(service, options);
        pinService(service.pid(), true);
        players =
            bench::playersPerCore(fresh, options, [&service] { return bench::cpuSeconds(service.pid()); });
        pinService(service.pid(), false);
    }
    return {checkIns, turns, few, many, players, std::move(reply)};
}

double ratio(double ours, double base) { return base > 0 ? ours / base : 0.0; }

// nginx's rate serves as the anchor of every check-in figure (0: not measured).
void report(const std::string& label, const Figures& figures, const Figures& sqlite, double nginx) {
    const auto mixed = [&](double rate, const bench::MixedFigures& under, const bench::MixedFigures& base) {
        return "  " +
               bench::format("checkIn, " + std::to_string(static_cast<int>(rate)) + " turns/s",
                             under.checkIns) +
               ", ratio to SQLite " +
               std::to_string(ratio(under.checkIns.perSecond(), base.checkIns.perSecond())) + ", to nginx " +
               std::to_string(ratio(under.checkIns.perSecond(), nginx)) +
               " (turns landed: " + std::to_string(static_cast<int>(under.turns.perSecond())) + "/s, p99 " +
               std::to_string(under.turns.p99Ms) + " ms)\n";
    };
    std::cout << label << '\n'
              << "  " << bench::format("checkIn (50 games)", figures.checkIns) << ", ratio to SQLite "
              << ratio(figures.checkIns.perSecond(), sqlite.checkIns.perSecond()) << ", to nginx "
              << ratio(figures.checkIns.perSecond(), nginx) << '\n'
              << "  " << bench::format("updateGame", figures.turns) << ", ratio to SQLite "
              << ratio(figures.turns.perSecond(), sqlite.turns.perSecond()) << '\n'
              << mixed(kFewTurns, figures.fewTurns, sqlite.fewTurns)
              << mixed(kManyTurns, figures.manyTurns, sqlite.manyTurns);
    if (figures.players.requests > 0) {
        std::cout << "  players (a check-in and a turn every 30 s each) on one core at p99 < 50 ms: "
                  << figures.players.players << ", ratio to SQLite "
                  << ratio(figures.players.players, sqlite.players.players) << "; by CPU per request ("
                  << 1e6 * figures.players.cpuSeconds / figures.players.requests
                  << " us), a core of its own: " << figures.players.playersByCpu() << ", ratio to SQLite "
                  << ratio(figures.players.playersByCpu(), sqlite.players.playersByCpu()) << '\n';
        if (figures.players.players > 0)
            std::cout << "    " << bench::format("at that load", figures.players.at) << '\n';
    }
}

// nginx serving the reply's bytes with as many connections as the client threads; its rate.
double staticRate(const Figures& sqlite, const bench::LoadOptions& options) {
    if (!bench::installed("nginx") || !bench::installed("wrk")) {
        std::cout << "nginx or wrk is not installed (scripts/setup installs both): no static baseline\n";
        return 0;
    }
    const veltrino::support::TempFolder folder;
    const bench::StaticServer nginx(folder, sqlite.checkInReply, kServiceThreads);
    const bench::WrkResult figures = bench::wrk(nginx.url(), {}, {options.threads, options.threads});
    std::cout << "nginx, a static body of " << sqlite.checkInReply.size() << " bytes, " << kServiceThreads
              << " workers\n  " << figures.perSecond << " req/s   p50 " << figures.p50 << "  p90 "
              << figures.p90 << "  p99 " << figures.p99 << '\n';
    return figures.perSecond;
}

Figures onSqlite(const bench::LoadOptions& options) {
    testing::LiveService service;
    return measure(service, options, true);
}

Figures onPostgres(const std::string& uri, const bench::LoadOptions& options) {
    testing::LiveService service(testing::OnDatabase{uri});
    return measure(service, options, true);
}

Figures onTwoProcesses(const std::string& uri, const bench::LoadOptions& options) {
    veltrino::support::TempFolder keys;
    const std::vector<std::string> key{"--push-key", (keys / "push.key").string()};
    testing::LiveService first(testing::OnDatabase{uri}, key);
    testing::LiveService second(testing::OnDatabase{uri}, key);
    auto pairs = bench::preparePairs(first, options);
    for (std::size_t t = 0; t < pairs.size(); ++t)
        (t % 2 == 0 ? pairs[t].guest : pairs[t].host).moveTo(second.baseUrl());
    const std::string request = bench::checkInRequest(pairs.front().host);
    std::string reply = pairs.front().host.client->postBytes({request.begin(), request.end()}).body;
    const auto checkIns = bench::checkInPhase(pairs, options);
    const auto turns = bench::turnPhase(pairs, options);
    const auto few = bench::mixedPhase(pairs, options, kFewTurns);
    const auto many = bench::mixedPhase(pairs, options, kManyTurns);
    return {checkIns, turns, few, many, {}, std::move(reply)};
}

}  // namespace

int main(int argc, char** argv) {
    const bench::LoadOptions options = bench::loadOptionsFrom(argc, argv);
    try {
        std::cout << "veltrino-server load by store, " << options.threads << " client threads, up to "
                  << options.requestsPerThread << " requests each\n";
        std::cout << bench::diskSyncLine() << '\n';
        const Figures sqlite = onSqlite(options);
        const double nginx = staticRate(sqlite, options);
        report("SQLite, one process", sqlite, sqlite, nginx);
        {
            const testing::PrivateCluster cluster(true);
            if (cluster.uri().empty()) {
                std::cout
                    << "PostgreSQL's server is not installed (scripts/setup installs it): SQLite only\n";
                return 0;
            }
            report("PostgreSQL (fsync on), one process", onPostgres(cluster.uri(), options), sqlite, nginx);
        }
        const testing::PrivateCluster cluster(true);
        report("PostgreSQL (fsync on), two processes", onTwoProcesses(cluster.uri(), options), sqlite, nginx);
    } catch (const std::exception& e) {
        std::cerr << "load run failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
