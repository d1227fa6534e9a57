// The service against nginx serving a static body of the same size, on the same cores, in the same
// run, both loaded by wrk: checkIn of an account with 50 games (short ones, then 32-beat ones) on
// 1, 2 and 4 cores, then the service's memory with 10,000 idle connections. Prints ratios; asserts
// nothing. Without nginx or wrk installed it says so and measures what it can.
#include <sched.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/server/load_phases.h"
#include "bench/server/static_baseline.h"
#include "tests/server/integration/live_service.h"
#include "tests/server/integration/raw_connection.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace veltrino;
using namespace veltrino::server::testing;
namespace bench = veltrino::server::bench;

constexpr int kGames = 50;
constexpr int kIdleConnections = 10000;

// The cores this process may use when it starts (a taskset around the bench is kept to).
const std::vector<int>& allowedCores() {
    static const std::vector<int> cores = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        std::vector<int> found;
        for (int c = 0; c < CPU_SETSIZE; ++c) {
            if (CPU_ISSET(c, &set)) found.push_back(c);
        }
        return found;
    }();
    return cores;
}

// This process and what it starts from now on run on these of the allowed cores only.
void pinTo(int first, int count) {
    cpu_set_t set;
    CPU_ZERO(&set);
    const auto& cores = allowedCores();
    for (int c = first; c < first + count; ++c)
        CPU_SET(cores[static_cast<std::size_t>(c) % cores.size()], &set);
    sched_setaffinity(0, sizeof set, &set);
}

constexpr int kConnections = 64;

// wrk on the 2 cores after the server's.
bench::WrkResult loaded(const std::string& url, const std::filesystem::path& script, int serverCores,
                        int connections = kConnections) {
    pinTo(serverCores, 2);
    return bench::wrk(url, script, {2, connections});
}

// Each connection waits between its requests so that all of them together ask about this rate
// (a little less, as each also waits for its reply). wrk waits whole milliseconds, so there are
// enough connections for each to wait about 10.
bench::WrkResult paced(const std::string& url, const support::TempFolder& folder, const std::string& script,
                       double rate, int serverCores) {
    const int connections = std::max(kConnections, static_cast<int>(rate / 100));
    const long pause = std::max(1L, std::lround(1000.0 * connections / rate));
    return loaded(
        url,
        folder.write("paced.lua", script + "function delay() return " + std::to_string(pause) + " end\n"),
        serverCores, connections);
}

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

void compare(const std::string& label, int beats, bool withNginx) {
    LiveService service;
    Player host = service.signUp("host");
    Player guest = service.signUp("guest");
    for (int g = 0; g < kGames; ++g) {
        host.result("createNewGame2", newGameArguments(host, guest.username, "", beatsOf(1, 1.7e12 + g)));
        if (beats == 1) continue;
        // Played turn by turn to the sequence's length, each turn carrying the whole sequence.
        const std::int64_t id = newestGameWith(host.checkIn(), guest.uid);
        TurnProgress progress;
        for (bool guests = true; progress.beats < beats; guests = !guests) {
            progress.next();
            Player& submitter = guests ? guest : host;
            const Player& opponent = guests ? host : guest;
            submitter.result("updateGame2",
                             {id, submitter.uid, submitter.username, opponent.uid, 3, 3, progress.stage,
                              progress.beats, beatsOf(progress.beats, 1.7e12 + g), 0, 0, false});
        }
    }
    support::TempFolder folder;
    const std::string request = bench::checkInRequest(host);
    const HttpResult reply = host.client->postBytes({request.begin(), request.end()});
    folder.write("body.amf", request);
    const std::string post =
        "wrk.method = \"POST\"\nwrk.headers[\"Content-Type\"] = \"application/x-amf\"\n"
        "local f = io.open(\"" +
        (folder / "body.amf").string() + "\", \"rb\")\nwrk.body = f:read(\"*a\")\nf:close()\n";
    const auto script = folder.write("checkin.lua", post);
    std::cout << label << ": checkIn reply of " << reply.body.size() << " bytes\n";
    for (const int cores : {1, 2, 4}) {
        service.stop();
        pinTo(0, cores);
        service.start(cores);  // an I/O thread per core, as nginx gets a worker per core
        const std::string gateway = service.baseUrl() + "/serverService/gateway.php/";
        const bench::WrkResult ours = loaded(gateway, script, cores);
        const double halfRate = std::max(1.0, ours.perSecond / 2);
        const bench::WrkResult half = paced(gateway, folder, post, halfRate, cores);
        std::cout << "  " << cores << " core(s): service " << ours.perSecond << " req/s (p99 " << ours.p99
                  << "; p99 " << half.p99 << " at " << half.perSecond << " req/s)";
        if (withNginx) {
            support::TempFolder nginxFolder;
            pinTo(0, cores);
            const bench::StaticServer nginx(nginxFolder, reply.body, cores);
            const bench::WrkResult theirs = loaded(nginx.url(), {}, cores);
            // The machine's own latency at the same rate, for the service's p99 to be read against.
            const bench::WrkResult theirHalf = paced(nginx.url(), folder, "", halfRate, cores);
            std::cout << ", nginx " << theirs.perSecond << " req/s (p99 " << theirs.p99 << "; p99 "
                      << theirHalf.p99 << " at " << theirHalf.perSecond << " req/s), ratio "
                      << (theirs.perSecond > 0 ? ours.perSecond / theirs.perSecond : 0.0);
        }
        std::cout << '\n';
    }
    pinTo(0, static_cast<int>(allowedCores().size()));
}

void idleMemory() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < kIdleConnections + 512) {
        std::cout << "idle memory: skipped, only " << limit.rlim_cur << " open files allowed\n";
        return;
    }
    LiveService service({"--header-timeout", "600", "--max-connections", "20000"});
    const long before = residentKiB(service.pid());
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < kIdleConnections; ++i)
        idle.push_back(std::make_unique<RawConnection>(service.port()));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long after = residentKiB(service.pid());
    std::cout << "idle memory: " << after / 1024 << " MiB with " << kIdleConnections << " idle connections ("
              << (after - before) * 1024 / kIdleConnections << " bytes each; " << before / 1024
              << " MiB before)\n";
}

}  // namespace

// Arguments name the parts to run (short, long, memory); none runs all three.
int main(int argc, char** argv) {
    const std::vector<std::string> parts(argv + 1, argv + argc);
    const auto wanted = [&parts](const char* part) {
        return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
    };
    try {
        const bool withNginx = bench::installed("nginx");
        if (!bench::installed("wrk")) {
            std::cout
                << "wrk is not installed (scripts/setup installs it): only the idle memory is measured\n";
        } else {
            if (!withNginx) std::cout << "nginx is not installed (scripts/setup installs it): no ratios\n";
            if (wanted("short")) compare("short games", 1, withNginx);
            if (wanted("long")) compare("32-beat games", 32, withNginx);
        }
        if (wanted("memory")) idleMemory();
    } catch (const std::exception& e) {
        std::cerr << "comparison failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
