// The service against nginx serving a static body of the same size, on the same cores, in the same
// run, both loaded by wrk: checkIn of an account with 50 games (short ones, then 30-beat ones) on
// 1, 2 and 4 cores, then the service's memory with 10,000 idle connections. Prints ratios; asserts
// nothing. Without nginx or wrk installed it says so and measures what it can.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "protocol/amf/Codec.h"
#include "protocol/amf/Remoting.h"
#include "protocol/gateway/WireNames.h"
#include "tests/server/integration/live_service.h"
#include "tests/server/integration/raw_connection.h"
#include "tests/server/integration/server_process.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace veltrino;
using namespace veltrino::server::testing;

constexpr int kGames = 50;
constexpr int kIdleConnections = 10000;

bool installed(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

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

// The word after the first `label` in wrk's report, or empty.
std::string wordAfter(const std::string& report, const std::string& label) {
    const auto at = report.find(label);
    if (at == std::string::npos) return {};
    std::istringstream rest(report.substr(at + label.size()));
    std::string word;
    rest >> word;
    return word;
}

struct WrkResult {
    double perSecond = 0;
    std::string p99;
};

constexpr int kConnections = 64;

// wrk with 2 threads and 64 connections for 5 seconds, on the cores after the server's.
WrkResult wrk(const std::string& url, const std::filesystem::path& script, int serverCores) {
    pinTo(serverCores, 2);
    std::string command = "wrk -t2 -c" + std::to_string(kConnections) + " -d5s --latency ";
    if (!script.empty()) command += "-s " + script.string() + " ";
    command += url + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk{};
        while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) output += chunk.data();
        ::pclose(pipe);
    }
    WrkResult result;
    std::istringstream words(wordAfter(output, "Requests/sec:"));
    words >> result.perSecond;
    const auto distribution = output.find("Latency Distribution");
    if (distribution != std::string::npos) result.p99 = wordAfter(output.substr(distribution), "99%");
    return result;
}

// nginx serving one file on a free port, in its own prefix folder.
class StaticServer {
public:
    StaticServer(const support::TempFolder& folder, const std::string& body, int workers) {
        folder.write("html/body", body);
        port_ = freePort();
        folder.write(
            "nginx.conf",
            "daemon off; worker_processes " + std::to_string(workers) + "; pid " +
                (folder / "nginx.pid").string() + "; error_log " + (folder / "error.log").string() +
                "; events { worker_connections 1024; } http { access_log off; server { listen 127.0.0.1:" +
                std::to_string(port_) + "; root " + (folder / "html").string() +
                "; location / { default_type application/x-amf; } } }\n");
        pid_ = ::fork();
        if (pid_ == 0) {
            const std::string prefix = folder.path().string() + "/";
            const std::string conf = (folder / "nginx.conf").string();
            ::execlp("nginx", "nginx", "-p", prefix.c_str(), "-c", conf.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ~StaticServer() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    StaticServer(const StaticServer&) = delete;
    StaticServer& operator=(const StaticServer&) = delete;

    [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/body"; }

private:
    static int freePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                           ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        ::close(fd);
        if (!bound) throw std::runtime_error("no free loopback port for nginx");
        return ntohs(address.sin_port);
    }

    pid_t pid_ = -1;
    int port_ = 0;
};

// The checkIn request exactly as the client sends it, with the session in the packet's header.
std::string checkInRequest(const Player& player) {
    amf::Packet request;
    request.headers.push_back({std::string(wire::kSessionHeader), false, *player.client->session});
    request.messages.push_back(amf::makeCall("checkIn", 1, {player.uid, player.fbid}));
    const auto bytes = amf::encodePacket(request);
    return {bytes.begin(), bytes.end()};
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
        // The guest's turn keeps the first beat and carries the whole sequence: beats and pauses.
        const std::int64_t id = newestGameWith(host.checkIn(), guest.uid);
        guest.result("updateGame2", {id, guest.uid, guest.username, host.uid, 3, 3, 1, 2,
                                     beatsOf(2 * beats - 1, 1.7e12 + g), 0, 1, false});
    }
    support::TempFolder folder;
    const std::string request = checkInRequest(host);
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
        service.start();
        const std::string gateway = service.baseUrl() + "/serverService/gateway.php/";
        const WrkResult ours = wrk(gateway, script, cores);
        // Each connection waits between its requests so that all of them together ask half the
        // peak rate (a little less, as each also waits for its reply).
        const double pause = 1000.0 * kConnections / std::max(1.0, ours.perSecond / 2);
        const WrkResult half = wrk(
            gateway,
            folder.write("paced.lua", post + "function delay() return " + std::to_string(pause) + " end\n"),
            cores);
        std::cout << "  " << cores << " core(s): service " << ours.perSecond << " req/s (p99 " << ours.p99
                  << "; p99 " << half.p99 << " at " << half.perSecond << " req/s)";
        if (withNginx) {
            support::TempFolder nginxFolder;
            pinTo(0, cores);
            const StaticServer nginx(nginxFolder, reply.body, cores);
            const WrkResult theirs = wrk(nginx.url(), {}, cores);
            std::cout << ", nginx " << theirs.perSecond << " req/s (p99 " << theirs.p99 << "), ratio "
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
        const bool withNginx = installed("nginx");
        if (!installed("wrk")) {
            std::cout
                << "wrk is not installed (scripts/setup installs it): only the idle memory is measured\n";
        } else {
            if (!withNginx) std::cout << "nginx is not installed (scripts/setup installs it): no ratios\n";
            if (wanted("short")) compare("short games", 1, withNginx);
            if (wanted("long")) compare("30-beat games", 30, withNginx);
        }
        if (wanted("memory")) idleMemory();
    } catch (const std::exception& e) {
        std::cerr << "comparison failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
