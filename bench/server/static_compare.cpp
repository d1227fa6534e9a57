// The service against nginx serving a static body of the same size, on the same cores, in the same
// run, both loaded by wrk: checkIn of an account with 50 games (short ones, then 32-beat ones) on
// 1, 2 and 4 cores, with the CPU each reply costs either; the long games' check-ins again while
// writes change the reply (turns, coin writes); then the service's memory with 10,000 idle kept-alive
// connections and whether a new request is answered beside them. Prints ratios; asserts nothing.
// Without nginx or wrk installed it says so and measures what it can.
#include <sched.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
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
#include <tuple>
#include <vector>

#include "bench/server/load_phases.h"
#include "bench/server/static_baseline.h"
#include "tests/support/TempFolder.h"
#include "tests/support/live/HttpClient.h"
#include "tests/support/live/LiveService.h"
#include "tests/support/live/RawConnection.h"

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

// Microseconds of CPU for each reply of the run.
double perReply(double cpuSeconds, const bench::WrkResult& run) {
    return run.requests > 0 ? 1e6 * cpuSeconds / run.requests : 0.0;
}

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// A game between the host and the guest, played on by the rules one turn at a time.
struct Played {
    std::int64_t id = 0;
    double start = 0;
    TurnProgress progress{};
    bool guests = true;  // whose turn it is

    void turn(Player& host, Player& guest) {
        progress.next();
        Player& submitter = guests ? guest : host;
        const Player& opponent = guests ? host : guest;
        submitter.result("updateGame2",
                         {id, submitter.uid, submitter.username, opponent.uid, 3, 3, progress.stage,
                          progress.beats, beatsOf(progress.beats, start), 0, 0, false});
        guests = !guests;
    }
};

// The same account on a device of its own, so that threads need not share a connection.
Player deviceOf(const Player& player, const std::string& baseUrl) {
    Player device{std::make_unique<GatewayClient>(baseUrl), player.uid, player.username, player.fbid};
    device.client->session = player.client->session;
    return device;
}

// Lands writes that change what the host's check-in shows at about perSecond, from threads of its
// own (each write waits for its commit), while it lives: turns on its games, each game's turns from
// one thread, or (without games) its coin count.
class Writes {
public:
    static constexpr int kThreads = 16;

    Writes(const Player& host, const Player& guest, const std::string& baseUrl, std::vector<Played>& games,
           double perSecond) {
        for (int t = 0; t < kThreads; ++t) {
            threads_.emplace_back([&, t, perSecond,
                                   hostDevice = std::make_shared<Player>(deviceOf(host, baseUrl)),
                                   guestDevice = std::make_shared<Player>(deviceOf(guest, baseUrl))] {
                const auto pause = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(kThreads / perSecond));
                auto next = std::chrono::steady_clock::now();
                try {
                    for (std::size_t n = 0; !stop_; ++n) {
                        std::this_thread::sleep_until(next);
                        next += pause;
                        if (games.empty()) {
                            hostDevice->result("submitCoinRegenStartDate",
                                               {host.uid, nullptr, static_cast<int>(n % 5)});
                        } else {
                            const auto first = static_cast<std::size_t>(t);
                            const std::size_t mine = (games.size() + kThreads - 1 - first) / kThreads;
                            if (mine == 0) break;
                            games[first + kThreads * (n % mine)].turn(*hostDevice, *guestDevice);
                        }
                        ++landed_;
                    }
                } catch (const std::exception& e) {
                    std::cerr << "writes stopped: " << e.what() << '\n';
                }
            });
        }
    }
    ~Writes() { finish(); }
    Writes(const Writes&) = delete;
    Writes& operator=(const Writes&) = delete;

    // Stops the writes; their rate over the time they ran.
    double finish() {
        stop_ = true;
        for (auto& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
        if (seconds_ == 0)
            seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        return seconds_ > 0 ? landed_ / seconds_ : 0.0;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> landed_{0};
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    double seconds_ = 0;  // how long the writes ran, once finished
    std::vector<std::thread> threads_;
};

void compare(const std::string& label, int beats, bool withNginx) {
    LiveService service;
    Player host = service.signUp("host");
    Player guest = service.signUp("guest");
    std::vector<Played> games;
    for (int g = 0; g < kGames; ++g) {
        host.result("createNewGame2", newGameArguments(host, guest.username, "", beatsOf(1, 1.7e12 + g)));
        if (beats == 1) continue;
        // Played turn by turn to the sequence's length, each turn carrying the whole sequence.
        Played game{newestGameWith(host.checkIn(), guest.uid), 1.7e12 + g};
        while (game.progress.beats < beats) game.turn(host, guest);
        games.push_back(game);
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
    double nginxRate = 0;  // on the most cores, for the mixed loads below
    for (const int cores : {1, 2, 4}) {
        service.stop();
        pinTo(0, cores);
        service.start(cores);  // an I/O thread per core, as nginx gets a worker per core
        const std::string gateway = service.baseUrl() + "/serverService/gateway.php/";
        const double ourCpuBefore = bench::cpuSeconds(service.pid());
        const bench::WrkResult ours = loaded(gateway, script, cores);
        const double ourCpu = perReply(bench::cpuSeconds(service.pid()) - ourCpuBefore, ours);
        const double halfRate = std::max(1.0, ours.perSecond / 2);
        const bench::WrkResult half = paced(gateway, folder, post, halfRate, cores);
        std::cout << "  " << cores << " core(s): service " << ours.perSecond << " req/s (p99 " << ours.p99
                  << "; p99 " << half.p99 << " at " << half.perSecond << " req/s)";
        if (withNginx) {
            support::TempFolder nginxFolder;
            pinTo(0, cores);
            const bench::StaticServer nginx(nginxFolder, reply.body, cores);
            // The anchor must serve the very bytes, or its rate says nothing.
            const HttpResult anchor = HttpClient().get(nginx.url());
            if (anchor.status != 200 || anchor.body != reply.body)
                throw std::runtime_error("nginx answered " + std::to_string(anchor.status) + " with " +
                                         std::to_string(anchor.body.size()) + " bytes, not the reply");
            const double theirCpuBefore = bench::cpuSeconds(nginx.pid());
            const bench::WrkResult theirs = loaded(nginx.url(), {}, cores);
            const double theirCpu = perReply(bench::cpuSeconds(nginx.pid()) - theirCpuBefore, theirs);
            nginxRate = theirs.perSecond;
            // The machine's own latency at the same rate, for the service's p99 to be read against.
            const bench::WrkResult theirHalf = paced(nginx.url(), folder, "", halfRate, cores);
            std::cout << ", nginx " << theirs.perSecond << " req/s (p99 " << theirs.p99 << "; p99 "
                      << theirHalf.p99 << " at " << theirHalf.perSecond << " req/s), ratio "
                      << (theirs.perSecond > 0 ? ours.perSecond / theirs.perSecond : 0.0)
                      << "; CPU per reply: service " << ourCpu << " us, nginx " << theirCpu
                      << " us, nginx/service " << (ourCpu > 0 ? theirCpu / ourCpu : 0.0);
        }
        std::cout << '\n';
    }
    if (beats > 1) {
        // The same on 4 cores while the host's check-in keeps changing: turns on its games (each grows
        // its game's sequence), then writes of its coin count, which leave the reply's size as it is.
        const std::string gateway = service.baseUrl() + "/serverService/gateway.php/";
        host.moveTo(service.baseUrl());  // the service was started again on another port
        std::vector<Played> none;
        for (const auto& [what, perSecond, landing] :
             {std::tuple{"turns on its games", 64.0, &games}, std::tuple{"coin writes", 690.0, &none}}) {
            Writes writes(host, guest, service.baseUrl(), *landing, perSecond);
            const bench::WrkResult mixed = loaded(gateway, script, 4);
            const double landed = writes.finish();
            const std::size_t size = host.client->postBytes({request.begin(), request.end()}).body.size();
            std::cout << "  4 cores, " << landed << " " << what << "/s: service " << mixed.perSecond
                      << " req/s (p50 " << mixed.p50 << ", p99 " << mixed.p99 << "), ratio to nginx "
                      << (nginxRate > 0 ? mixed.perSecond / nginxRate : 0.0) << "; reply now " << size
                      << " bytes\n";
        }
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
    // The default limit; each connection is kept alive after a request, as a game's is.
    LiveService service({"--idle-timeout", "600"});
    const long before = residentKiB(service.pid());
    const std::string health = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < kIdleConnections; ++i) {
        idle.push_back(std::make_unique<RawConnection>(service.port()));
        idle.back()->send(health);
        idle.back()->readUntil("ok\n");
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long after = residentKiB(service.pid());
    RawConnection fresh(service.port());
    fresh.send(health);
    const std::string answer = fresh.readUntil("\r\n");
    std::cout << "idle memory: " << after / 1024 << " MiB with " << kIdleConnections
              << " idle kept-alive connections (" << (after - before) * 1024 / kIdleConnections
              << " bytes each; " << before / 1024
              << " MiB before); a new request then: " << answer.substr(0, answer.find('\r')) << '\n';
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
