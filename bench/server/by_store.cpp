// The load run of server_load on each store the service can use, in one run: SQLite, one process on
// PostgreSQL, and two processes sharing one PostgreSQL database, the two players of each game on
// different processes. PostgreSQL is a cluster of the run's own with fsync on, as in production.
// Beside them nginx serves a static body of the checkIn reply's size, loaded by wrk with as many
// connections as there are client threads, on the same cores. Prints requests per second and
// latency percentiles, each beside its ratio to SQLite's; asserts nothing. Without PostgreSQL's
// server, nginx or wrk installed it says so and measures the rest.
#include <iostream>
#include <string>

#include "bench/server/load_phases.h"
#include "bench/server/static_baseline.h"
#include "tests/server/integration/private_cluster.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace veltrino::server;

// As many worker processes as LiveService gives the service threads.
constexpr int kServiceThreads = 4;

struct Figures {
    bench::LatencySummary checkIns;
    bench::LatencySummary turns;
    std::string checkInReply;  // one reply's bytes, the body the static baseline serves
};

Figures measure(std::vector<bench::Pair>& pairs, const bench::LoadOptions& options) {
    const std::string request = bench::checkInRequest(pairs.front().host);
    std::string reply = pairs.front().host.client->postBytes({request.begin(), request.end()}).body;
    const auto checkIns = bench::checkInPhase(pairs, options);
    return {checkIns, bench::turnPhase(pairs, options), std::move(reply)};
}

void report(const std::string& label, const Figures& figures, const Figures& sqlite) {
    const auto ratio = [](const bench::LatencySummary& ours, const bench::LatencySummary& base) {
        return base.perSecond() > 0 ? ours.perSecond() / base.perSecond() : 0.0;
    };
    std::cout << label << '\n'
              << "  " << bench::format("checkIn (50 games)", figures.checkIns) << ", ratio to SQLite "
              << ratio(figures.checkIns, sqlite.checkIns) << '\n'
              << "  " << bench::format("updateGame", figures.turns) << ", ratio to SQLite "
              << ratio(figures.turns, sqlite.turns) << '\n';
}

void reportStatic(const Figures& sqlite, const bench::LoadOptions& options) {
    if (!bench::installed("nginx") || !bench::installed("wrk")) {
        std::cout << "nginx or wrk is not installed (scripts/setup installs both): no static baseline\n";
        return;
    }
    const veltrino::support::TempFolder folder;
    const bench::StaticServer nginx(folder, sqlite.checkInReply, kServiceThreads);
    const bench::WrkResult figures = bench::wrk(nginx.url(), {}, {options.threads, options.threads});
    std::cout << "nginx, a static body of " << sqlite.checkInReply.size() << " bytes, " << kServiceThreads
              << " workers\n  " << figures.perSecond << " req/s   p50 " << figures.p50 << "  p90 "
              << figures.p90 << "  p99 " << figures.p99 << ", ratio of SQLite's checkIn to it "
              << (figures.perSecond > 0 ? sqlite.checkIns.perSecond() / figures.perSecond : 0.0) << '\n';
}

Figures onSqlite(const bench::LoadOptions& options) {
    testing::LiveService service;
    auto pairs = bench::preparePairs(service, options);
    return measure(pairs, options);
}

Figures onPostgres(const std::string& uri, const bench::LoadOptions& options) {
    testing::LiveService service(testing::OnDatabase{uri});
    auto pairs = bench::preparePairs(service, options);
    return measure(pairs, options);
}

Figures onTwoProcesses(const std::string& uri, const bench::LoadOptions& options) {
    veltrino::support::TempFolder keys;
    const std::vector<std::string> key{"--push-key", (keys / "push.key").string()};
    testing::LiveService first(testing::OnDatabase{uri}, key);
    testing::LiveService second(testing::OnDatabase{uri}, key);
    auto pairs = bench::preparePairs(first, options);
    for (std::size_t t = 0; t < pairs.size(); ++t)
        (t % 2 == 0 ? pairs[t].guest : pairs[t].host).moveTo(second.baseUrl());
    return measure(pairs, options);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::LoadOptions options = bench::loadOptionsFrom(argc, argv);
    try {
        std::cout << "veltrino-server load by store, " << options.threads << " client threads, up to "
                  << options.requestsPerThread << " requests each\n";
        const Figures sqlite = onSqlite(options);
        report("SQLite, one process", sqlite, sqlite);
        reportStatic(sqlite, options);
        {
            const testing::PrivateCluster cluster(true);
            if (cluster.uri().empty()) {
                std::cout
                    << "PostgreSQL's server is not installed (scripts/setup installs it): SQLite only\n";
                return 0;
            }
            report("PostgreSQL (fsync on), one process", onPostgres(cluster.uri(), options), sqlite);
        }
        const testing::PrivateCluster cluster(true);
        report("PostgreSQL (fsync on), two processes", onTwoProcesses(cluster.uri(), options), sqlite);
    } catch (const std::exception& e) {
        std::cerr << "load run failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
